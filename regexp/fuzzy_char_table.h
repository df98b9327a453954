// The rows of the fuzzy-character dictionary and the reader that splits a row into members.
#pragma once

#include <string>

#include "regexp/re_preprocessor.h"

// Number of groups in the fuzzy-character dictionary.
inline constexpr int FuzzyCharTableRows = 145;

// The groups as comma-separated UTF-8 texts, in dictionary order.
extern const char* const FuzzyCharTable[FuzzyCharTableRows];

// Splits one row into its members: items are separated by commas, spaces around an item
// are skipped, an item in double quotes may hold spaces and commas (a doubled double quote
// inside stands for one), and a comma at the very end gives an empty last member.
TREDicGroup SplitDicRow(const std::string& Row);

// The dictionary from FuzzyCharTable, every member converted to CP932.
TREDictionary BuildFuzzyCharDic();
