// Parse trees, range splitting, negated classes and the parser's errors.
#include <gtest/gtest.h>

#include <string>

#include "regexp/re_parser.h"

namespace {

// Each case pairs a pattern with the Dump of its tree, where a node prints as cat, or or star, a
// leaf prints as a character, as a #hex code or as a lo..hi range, and () stands for the empty
// pattern.
struct TTreeCase {
  const char* Pattern;
  const char* Tree;
};

// A fresh parser is built and run for each pattern, so a parse error would throw straight out of
// the test.
std::string TreeOf(const std::string& Pattern) {
  TREParser Parser(Pattern);
  Parser.Run();
  return Parser.ParseTree().Dump();
}

// DumpLeaves lists the leaves after range splitting, separated by spaces, in the parser's own
// order.
std::string LeavesOf(const std::string& Pattern) {
  TREParser Parser(Pattern);
  Parser.Run();
  return Parser.ParseTree().DumpLeaves();
}

// "+" becomes the operand followed by its star, "?" becomes an alternative with the empty pattern,
// and a class becomes an or of its members. "." and negated classes draw on codes 1..0xFCFC minus
// 0x0A and 0x0D, so "[^a]" splits 0x0E..0xFCFC around 'a' into #000E..#0060 and b..#FCFC.
const TTreeCase TreeCases[] = {
    {"", "()"},
    {"a", "a"},
    {"abc", "cat(cat(a,b),c)"},
    {"a|b|c", "or(or(a,b),c)"},
    {"a|", "or(a,())"},
    {"|a", "or((),a)"},
    {"()", "()"},
    {"a*b", "cat(star(a),b)"},
    {"a+", "cat(a,star(a))"},
    {"a?", "or(a,())"},
    {"(ab)*", "star(cat(a,b))"},
    {"[abc]", "or(or(a,b),c)"},
    {"[a-]", "or(a,#002D)"},
    {"[\\]a]", "or(#005D,a)"},
    {"^a$", "cat(cat(^,a),$)"},
    {".", "or(or(#0001..#0009,#000B..#000C),#000E..#FCFC)"},
    {"[a-cb-d]x", "cat(or(or(a,b..c),or(b..c,d)),x)"},
    {"[a-c]|b", "or(or(or(a,b),c),b)"},
    {"[^a]", "or(or(or(#0001..#0009,#000B..#000C),#000E..#0060),b..#FCFC)"},
    {"[^\\n]", "or(or(#0001..#0009,#000B..#000C),#000E..#FCFC)"},
    {"[^a-z0-9]",
     "or(or(or(or(#0001..#0009,#000B..#000C),#007B..#FCFC),#000E..#002F),#003A..#0060)"},
    {"[^\\x01-\\x09]", "or(#000B..#000C,#000E..#FCFC)"},
    // Nothing remains of the any-character set: a leaf on code 0, which never matches.
    {"[^\\x01-\\xFCFC]", "#0000"},
    {"\\x82A0", "#82A0"},
    {"[\\x82A0-\\x82F1]", "#82A0..#82F1"},
};

TEST(ParserTest, TreesOfPatterns) {
  for (const auto& C : TreeCases) EXPECT_EQ(TreeOf(C.Pattern), C.Tree) << "pattern " << C.Pattern;
}

// The star built for "a+" reuses the operand node instead of copying it, so both sides reach the
// same leaf and the leaf list holds one entry.
TEST(ParserTest, PlusSharesItsOperand) {
  TREParser Parser("a+");
  Parser.Run();
  const TRENode* Root = Parser.ParseTree().Root();
  ASSERT_EQ(Root->Kind, reop_Concat);
  EXPECT_EQ(Root->Left, Root->Right->Left);
  EXPECT_EQ(Parser.ParseTree().LeafList().size(), 1u);
}

// Leaves are shared by range, so repeated a and b, and [a-b] split into a and b, still give just
// two leaves.
TEST(ParserTest, OneLeafPerRange) {
  TREParser Parser("abab[a-b]a");
  Parser.Run();
  EXPECT_EQ(Parser.ParseTree().DumpLeaves(), "a b");
}

// Overlapping ranges are cut at every boundary: a-c and b-d yield a, b..c and d.
TEST(ParserTest, SplittingLeavesDisjointPieces) {
  EXPECT_EQ(LeavesOf("[a-cb-d]x"), "x a b..c d");
  // The marks' characters take part in the splitting and stay single codes.
  EXPECT_EQ(LeavesOf("^x|[!-~]"), "#005E x #0021..#005D #005F..w y..#007E");
  EXPECT_EQ(LeavesOf("[a-z][d-f][x-z]"), "d..f x..z a..c g..w");
}

// After splitting, no two leaves may share a code: each pair of closed ranges Lo..Hi must lie
// apart, for patterns mixing overlapping, negated and double-byte classes.
TEST(ParserTest, LeavesNeverOverlapAfterSplitting) {
  const char* Patterns[] = {"[a-m][f-z][j-p]q.", "[^a-f][c-x]\\x82A0.[\\x8140-\\x9FFC]",
                            "[ -~][0-9][A-Z]|[^0-9A-Z]", "(a|[a-c])*[b-d]+[^c]$"};
  for (const char* P : Patterns) {
    TREParser Parser(P);
    Parser.Run();
    const auto& Leaves = Parser.ParseTree().LeafList();
    for (size_t i = 0; i < Leaves.size(); ++i)
      for (size_t j = i + 1; j < Leaves.size(); ++j)
        EXPECT_TRUE(Leaves[i]->Hi < Leaves[j]->Lo || Leaves[j]->Hi < Leaves[i]->Lo)
            << P << ": " << Parser.ParseTree().DumpLeaves();
  }
}

// Pos is the 1-based position just past the token where the error shows; "a)" gives 3, one after
// the ')' at 2.
struct TErrorCase {
  const char* Pattern;
  const char* Message;
  int Pos;
};

// A doubled postfix mark such as "a**" or "a+?" is refused, not read as a nested closure; codes
// 0xFFFD..0xFFFF are refused alone, inside a class and as a range end.
const TErrorCase ErrorCases[] = {
    {"a)", REMsgExtraChars, 3},
    {")", REMsgExtraChars, 2},
    {"(a", REMsgNeedRPar, 3},
    {"*a", REMsgNeedCharOrLPar, 2},
    {"a**", REMsgNeedCharOrLPar, 4},
    {"a+?", REMsgNeedCharOrLPar, 4},
    {"a?*", REMsgNeedCharOrLPar, 4},
    {"+", REMsgNeedCharOrLPar, 2},
    {"(*", REMsgNeedCharOrLPar, 3},
    {"a|?", REMsgNeedCharOrLPar, 4},
    {"]", REMsgNeedCharOrLPar, 2},
    {"[]", REMsgBadCharClass, 3},
    {"[^]", REMsgBadCharClass, 4},
    {"[]a]", REMsgBadCharClass, 3},
    {"\\xFFFD", REMsgReservedCode, 7},
    {"a\\xFFFE", REMsgReservedCode, 8},
    {"[\\xFFFF]", REMsgReservedCode, 8},
    {"[^\\xFFFD]", REMsgReservedCode, 9},
    {"[a-\\xFFFF]", REMsgReservedCode, 10},
    {"[a", REMsgNeedRBracket, 3},
};

// Each pattern must throw with both the listed message and the listed position; a Run that returns
// counts as a failure.
TEST(ParserTest, ErrorsWithPositions) {
  for (const auto& C : ErrorCases) {
    TREParser Parser(C.Pattern);
    try {
      Parser.Run();
      ADD_FAILURE() << "no error for " << C.Pattern;
    } catch (const ERegExpParser& E) {
      EXPECT_STREQ(E.what(), C.Message) << C.Pattern;
      EXPECT_EQ(E.ErrorPos, C.Pos) << C.Pattern;
    }
  }
}

// With a limit of REMaxNesting, the parenthesis one over it sits at REMaxNesting + 1, and the
// error is reported one past it.
TEST(ParserTest, DeepNestingIsRefusedNotOverflowed) {
  const std::string Deep(10000, '(');
  TREParser Parser(Deep + "a" + std::string(10000, ')'));
  try {
    Parser.Run();
    ADD_FAILURE() << "no error";
  } catch (const ERegExpParser& E) {
    EXPECT_STREQ(E.what(), REMsgNestingTooDeep);
    EXPECT_EQ(E.ErrorPos, REMaxNesting + 2);
  }
  // Nesting up to the limit is fine.
  TREParser Ok(std::string(REMaxNesting, '(') + "a" + std::string(REMaxNesting, ')'));
  EXPECT_NO_THROW(Ok.Run());
}

// Run clears the tree first, so nothing from the first parse survives in the second.
TEST(ParserTest, RunClearsThePreviousTree) {
  TREParser Parser("ab");
  Parser.Run();
  Parser.Run();  // the scanner is at the end now: the tree is the empty pattern's
  EXPECT_EQ(Parser.ParseTree().Dump(), "()");
  EXPECT_TRUE(Parser.ParseTree().LeafList().empty());
}

// The parser's own error type is caught first so that it cannot pass for the plain Exception this
// case demands.
TEST(ParseTreeTest, ChangeLeafToUnionRefusesMissingParts) {
  TREParseTree Tree;
  TRENode* Leaf = Tree.MakeLeaf('a', 'c');
  try {
    Tree.ChangeLeafToUnion(Leaf, Tree.MakeLeaf('a', 'a'), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const ERegExpParser&) {
    ADD_FAILURE() << "must be a plain exception";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "TREParseTree : 致命的エラー");
  }
}

}  // namespace
