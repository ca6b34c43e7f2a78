#pragma once

#include <vector>

// The files an import replaces are freed after it has finished, not on its
// way: freeing the blocks of a large pair's old generation costs more than
// writing the new one. The import keeps the old files open while it removes
// their names (which is then quick), and hands the descriptors over here; a
// thread of their own closes them, and the file system frees what no name
// holds any more (after a crash it does so at the next mount).
void ReleaseInBackground(std::vector<int> fds);

// Until every release handed over so far is done (for measurements).
void WaitForReleases();
