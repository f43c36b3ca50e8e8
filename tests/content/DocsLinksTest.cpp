#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::weakly_canonical(QVX_SOURCE_DIR);

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The local Markdown files a note links to ("[text](target)"), resolved against the note's folder; web
// links and anchors inside a page are not files.
std::vector<fs::path> LinkedNotes(const fs::path& note)
{
    const std::string text = ReadText(note);
    std::vector<fs::path> notes;
    for (std::size_t at = text.find("]("); at != std::string::npos; at = text.find("](", at + 2)) {
        const std::size_t end = text.find(')', at + 2);
        if (end == std::string::npos) {
            break;
        }
        std::string target = text.substr(at + 2, end - at - 2);
        target = target.substr(0, target.find('#'));
        if (target.find("://") == std::string::npos && fs::path(target).extension() == ".md") {
            notes.push_back(fs::weakly_canonical(note.parent_path() / target));
        }
    }
    return notes;
}

// A reader who starts at the README finds every note under docs/ by following links, and no link leads
// to a note that is not there.
TEST(DocsLinks, EveryNoteUnderDocsIsReachableFromTheReadmeAndEveryLinkResolves)
{
    const fs::path readme = fs::weakly_canonical(kRoot / "README.md");
    const fs::path map = fs::weakly_canonical(kRoot / "docs" / "README.md");
    const std::vector<fs::path> fromReadme = LinkedNotes(readme);
    EXPECT_NE(std::find(fromReadme.begin(), fromReadme.end(), map), fromReadme.end())
        << "README.md does not link docs/README.md";

    std::set<fs::path> reached{readme};
    std::vector<fs::path> toRead{readme};
    while (!toRead.empty()) {
        const fs::path note = toRead.back();
        toRead.pop_back();
        for (const fs::path& linked : LinkedNotes(note)) {
            EXPECT_TRUE(fs::is_regular_file(linked))
                << note.lexically_relative(kRoot) << " links a missing note " << linked.lexically_relative(kRoot);
            if (fs::is_regular_file(linked) && reached.insert(linked).second) {
                toRead.push_back(linked);
            }
        }
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kRoot / "docs")) {
        if (entry.is_regular_file() && entry.path().extension() == ".md") {
            EXPECT_TRUE(reached.count(fs::weakly_canonical(entry.path())) == 1)
                << entry.path().lexically_relative(kRoot) << " is reachable from no link";
        }
    }
}

}  // namespace
