// Holds the source tree to the dependency table in docs/dependencies.md:
// every `#include "..."` under src/ must point into the including folder, or
// into a folder that the table lets it include (directly or through the
// folders those may include). The device libraries (SDL, OpenGL, OpenAL,
// Bullet) may appear only in the folders the second table names, and a
// header that includes one stays private to its folder.
//
// A failure names the file, the line and the arrow that is not allowed.
#include <gtest/gtest.h>

#include "IncludeRules.h"

namespace {

using layout::Check;
using layout::ParseRules;
using layout::Rules;
using layout::SourceFile;

// A little rule table in the same shape as the document.
const char* const kTable = R"(
| folder | may include |
|---|---|
| `engine/core` | — |
| `engine/render` | `engine/core` |
| `engine/render_gl` | `engine/render` |
| `race` | `engine/render` |
| `race/hud` | `race` |

| library | header prefixes | folders |
|---|---|---|
| OpenGL | `epoxy/`, `GL/` | `engine/render_gl` |
)";

struct Case {
    const char* name;
    std::vector<SourceFile> files;
    std::vector<std::string> expected;  // one part of each expected message, in order
};

std::vector<SourceFile> Tree(std::initializer_list<SourceFile> files) { return files; }

TEST(IncludeRules, ReadsTheTablesOfTheDocument) {
    const Rules rules = ParseRules(kTable);
    EXPECT_TRUE(rules.errors.empty()) << rules.errors.front();
    ASSERT_EQ(rules.allowed.size(), 5u);
    EXPECT_TRUE(rules.allowed.at("engine/core").empty());
    EXPECT_EQ(rules.allowed.at("race/hud"), std::set<std::string>{"race"});
    ASSERT_EQ(rules.libraries.size(), 1u);
    EXPECT_EQ(rules.libraries[0].prefixes, (std::vector<std::string>{"epoxy/", "GL/"}));
}

TEST(IncludeRules, FlagsEachForbiddenArrowWithItsFileAndLine) {
    const Rules rules = ParseRules(kTable);
    const std::vector<Case> cases = {
        {"allowed directly, through another folder, and inside the folder",
         Tree({{"race/hud/Hud.cpp",
                "#include \"race/Session.h\"\n#include \"engine/core/Object.h\"\n"
                "#include \"race/hud/Hud.h\"\n#include \"Local.h\"\n"},
               {"race/hud/Hud.h", ""},
               {"race/hud/Local.h", ""},
               {"race/Session.h", ""},
               {"engine/core/Object.h", ""}}),
         {}},
        {"upwards from the engine",
         Tree({{"engine/render/Mesh.cpp", "// one\n#include \"race/Session.h\"\n"}, {"race/Session.h", ""}}),
         {"src/engine/render/Mesh.cpp:2: engine/render -> race"}},
        {"sideways into a sub-folder above",
         Tree({{"race/Session.cpp", "#include \"race/hud/Hud.h\"\n"}, {"race/hud/Hud.h", ""}}),
         {"src/race/Session.cpp:1: race -> race/hud"}},
        {"game code into a backend",
         Tree({{"race/Session.cpp", "#include \"engine/render_gl/GlRenderer.h\"\n"},
               {"engine/render_gl/GlRenderer.h", ""}}),
         {"race -> engine/render_gl"}},
        {"a folder the table does not know",
         Tree({{"garage/Shop.cpp", "#include \"race/Session.h\"\n"}, {"race/Session.h", ""}}),
         {"garage", "no row"}},
        {"a header that is not there",
         Tree({{"race/Session.cpp", "#include \"race/Gone.h\"\n"}}),
         {"src/race/Session.cpp:1", "race/Gone.h", "not found"}},
        {"a device library outside its folders",
         Tree({{"race/Session.cpp", "  #  include <epoxy/gl.h>\n"}}),
         {"src/race/Session.cpp:1", "OpenGL"}},
        {"a header with a device library included from another folder",
         Tree({{"engine/render_gl/GlApi.h", "#include <epoxy/gl.h>\n"},
               {"engine/render_gl/GlRenderer.cpp", "#include \"engine/render_gl/GlApi.h\"\n"},
               {"race/Session.cpp", "#include \"engine/render_gl/GlApi.h\"\n"}}),
         {"race -> engine/render_gl", "src/race/Session.cpp:1", "private"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> found = Check(rules, c.files);
        std::string all;
        for (const std::string& f : found) all += f + "\n";
        if (c.expected.empty()) {
            EXPECT_TRUE(found.empty()) << all;
            continue;
        }
        ASSERT_FALSE(found.empty());
        for (const std::string& part : c.expected) EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
    }
}

TEST(IncludeRules, RejectsATableThatBreaksTheLayering) {
    // An engine folder may name only engine folders, and the arrows may not
    // come back round to where they started.
    const Rules upwards = ParseRules("| `engine/core` | `race` |\n| `race` | — |\n");
    ASSERT_FALSE(upwards.errors.empty());
    EXPECT_NE(upwards.errors.front().find("engine/core"), std::string::npos);

    const Rules loop = ParseRules("| `race` | `world` |\n| `world` | `traffic` |\n| `traffic` | `race` |\n");
    ASSERT_FALSE(loop.errors.empty());
    EXPECT_NE(loop.errors.front().find("cycle"), std::string::npos);
}

// The real tree against the real table.
TEST(IncludeRules, TheSourceTreeKeepsToTheTable) {
    const Rules rules = ParseRules(layout::ReadFile(VELOQ_SOURCE_DIR "/docs/dependencies.md"));
    for (const std::string& e : rules.errors) ADD_FAILURE() << "docs/dependencies.md: " << e;
    ASSERT_FALSE(rules.allowed.empty());
    const std::vector<SourceFile> files = layout::ReadTree(VELOQ_SOURCE_DIR "/src");
    ASSERT_GT(files.size(), 100u);
    for (const std::string& problem : Check(rules, files)) ADD_FAILURE() << problem;
}

}  // namespace
