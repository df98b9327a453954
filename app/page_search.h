// Finding a word in every page: the stored pages in title-list order, a copy of their texts
// kept in memory, and the query run over the current page and then each stored page, at once
// or on a worker thread that hands its results over as it finds them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/page_store.h"

class TAWKStr;

// A stored page as the title list leads to it: the entry, its title and its page file.
struct TStoredPage {
  int Entry = -1;
  std::string Title;
  std::string FileName;
};

// Every stored page once, in title-list order. A title listed several times takes its records
// one per entry in index order, the last entry the rest; a record counts once however often
// it is written (as an earlier exit's index may hold it), and a title without any record
// gives no page.
std::vector<TStoredPage> StoredPages(const TTitleList& Titles, const TStringList& Index);
// The same over plain copies of the two lists, as a worker thread holds them.
std::vector<TStoredPage> StoredPages(const std::vector<std::string>& Titles,
                                     const std::vector<std::string>& Index);

// One page that holds the query, with its first match.
struct TSearchHit {
  bool Current = false;     // the current page (then FileName is empty)
  int Entry = -1;           // the title-list entry when the search ran
  std::string Title;        // its title
  std::string FileName;     // its page file
  int MatchStart = 0;       // 0-based byte offset of the match in the page's text
  int MatchLength = 0;      // in bytes
  std::string Line;         // the line the match starts in, without its line break
  int LineMatchStart = 0;   // where the match starts in Line
  int LineMatchLength = 0;  // how much of the match lies in Line
};

// Line with the match between 【 and 】, at most about MaxBefore bytes before it and MaxAfter
// bytes after it; a part cut off is shown by "…". No double-byte character is split.
std::string MarkedLine(const TSearchHit& Hit, int MaxBefore = 40, int MaxAfter = 80);

class TPageTexts;
struct TSearchRun;
struct TStoredPagesOnce;
struct TLinesCopy;

class TPageSearch {
 public:
  // How a worker hands a piece of work to the thread that owns the search (a queued call into
  // its event loop); the pieces of one search arrive in the order they were handed.
  using TPost = std::function<void(std::function<void()>)>;

  // Follows the store's writes and removals of page files from now on.
  explicit TPageSearch(TPageStore& Store);
  ~TPageSearch();
  TPageSearch(const TPageSearch&) = delete;
  TPageSearch& operator=(const TPageSearch&) = delete;

  // Runs Query (a pattern when Pattern, else the text itself; with Fuzzy every width and kana
  // spelling matches) over the current page and the stored pages, and answers true with the
  // pages that hold it in Results. An empty query finds nothing. A pattern the engine refuses
  // answers false with its message and position, and Results stay as they were.
  bool Find(const std::string& Query, bool Fuzzy, bool Pattern);

  // The same query on a worker thread over the pages as they are now (the list of stored
  // pages and the current page copied at once), answering at once only whether the query is
  // taken. Results are replaced by the first hits handed over (or by none at the end) and
  // grow as the worker finds more, each time followed by OnResults; OnFinished tells that the
  // search is over. A later Start or Cancel ends a running search: nothing more of it comes.
  // Without Post the search runs at once, as Find does.
  bool Start(const std::string& Query, bool Fuzzy, bool Pattern);
  void Cancel();
  bool Running() const { return FRun != nullptr; }
  void SetPost(TPost Post) { FPost = std::move(Post); }
  std::function<void(bool Fresh)> OnResults;  // Fresh: the results were replaced
  std::function<void()> OnFinished;

  const std::vector<TSearchHit>& Results() const { return FResults; }
  const std::string& ErrorMessage() const { return FErrorMessage; }
  int ErrorPos() const { return FErrorPos; }
  // Stored pages whose files could not be read in the last search; they are left out.
  int UnreadablePages() const { return FUnreadable; }

  // The first match of the last query found in Text: true with its 0-based byte offset and
  // length. The way to find the match again once a chosen page is in the editor.
  bool FindIn(const std::string& Text, int& Start, int& Length);

  // Page texts held in memory, and their bytes. Texts are kept up to Budget bytes; pages past
  // it are read from their files each time.
  size_t CachedPages() const;
  size_t CachedBytes() const;
  void SetCacheBudget(size_t Bytes);

 private:
  // The matcher set to the query; false (and the message kept) when it refuses it.
  bool SetQuery(const std::string& Query, bool Fuzzy, bool Pattern);
  // The pages as they are now, for a search to run over.
  std::shared_ptr<TSearchRun> Snapshot(bool Fuzzy);
  // Takes the hits of a run that is still the one running.
  void Deliver(TSearchRun* Run, std::vector<TSearchHit>&& Hits, bool Last, int Unreadable);
  void ReapWorkers(bool All);

  TPageStore& FStore;
  std::unique_ptr<TAWKStr> FMatcher;
  std::shared_ptr<TPageTexts> FTexts;  // page file -> its bytes, shared with the workers
  TPost FPost;
  std::shared_ptr<char> FAlive = std::make_shared<char>();  // pieces posted after us are dropped
  std::shared_ptr<TSearchRun> FRun;  // the search running, if any
  bool FFreshRun = false;            // its first hits replace the results shown
  struct TWorker {
    std::thread Thread;
    std::shared_ptr<TSearchRun> Run;
  };
  std::vector<TWorker> FWorkers;
  // The lists as the last search copied them, with the change counts they had then: a search
  // over unchanged lists shares those copies instead of copying 100,000 titles again.
  std::shared_ptr<const TLinesCopy> FTitlesCopy, FIndexCopy;
  uint64_t FTitlesCopied = 0, FIndexCopied = 0;
  // The stored pages of those copies, worked out by the first search over them.
  std::shared_ptr<TStoredPagesOnce> FPagesOnce;
  std::vector<TSearchHit> FResults;
  std::string FErrorMessage;
  int FErrorPos = 0;
  int FUnreadable = 0;
  // The last query the matcher took: it is put back after one it refused.
  std::string FGoodPattern;
  bool FGoodFuzzy = false;
};
