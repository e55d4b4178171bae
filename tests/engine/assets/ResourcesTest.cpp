// The resource store: name resolution, typed loads and every way a load fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "CleanRuntime.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;
using eng::LogCapture;
using eng::LogLevel;
using eng::Resources;

namespace {

// A small asset exercising every field kind of the reader.
struct TestAsset {
    // Load compares this with the "type" field of the file and refuses the resource if they
    // differ.
    static constexpr std::string_view ResourceType = "TestAsset";

    struct Item {
        // The defaults of -1 here and 7 below are values a test would not get by accident, so a
        // field that was left out can be told from one read as zero.
        int price = -1;
        std::string name;
    };

    int count = 7;
    float speed = 0.f;
    bool on = false;
    std::string label = "default";
    // A name by default, because leaving the field out and writing null mean different things: the
    // first keeps FX_Default, the second empties the reference.
    eng::TemplateRef fx{"FX_Default"};
    eng::Color tint;
    std::vector<std::string> clips;
    std::vector<eng::TemplateRef> prefabs;
    std::vector<Item> items;

    // Shared by all tests in the process, so SetUp sets it back to 0; otherwise the hook test
    // would break the loads of whichever test runs next.
    static inline int throwOnBuild = 0;  // 1: throw, 2: refuse

    // Builds the asset from the reader. Each call names one field and leaves its target alone when
    // the file lacks it, so the member defaults count. The two switches come first, so the hook
    // fails whatever the file contains.
    static std::unique_ptr<TestAsset> FromJson(eng::AssetReader& r) {
        if (throwOnBuild == 1) throw std::runtime_error("hook exploded");
        if (throwOnBuild == 2) return nullptr;
        auto a = std::make_unique<TestAsset>();
        r.Int("count", a->count);
        r.Float("speed", a->speed);
        r.Bool("on", a->on);
        r.String("label", a->label);
        r.Template("fx", a->fx);
        r.ColorValue("tint", a->tint);
        r.Strings("clips", a->clips);
        r.Templates("prefabs", a->prefabs);
        // The callback runs once per array element with a reader of its own. Problems inside it
        // are reported with the full path, such as 'items[1].price'.
        r.Records("items", [&](eng::AssetReader& item) {
            Item it;
            item.Int("price", it.price);
            item.String("name", it.name);
            a->items.push_back(it);
        });
        return a;
    }
};

class ResourcesTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for the tests within one process.
        base_ = fs::temp_directory_path() /
                ("veloq_resources_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        // The root lies one level below the scratch folder, which leaves room for a file outside
        // the root that is still removed with the rest.
        root_ = base_ / "assets";
        fs::create_directories(root_);
        Resources::SetAssetRoot(root_.string());
        TestAsset::throwOnBuild = 0;
    }
    void TearDown() override {
        std::error_code ec;
        // The error code overload does not throw, so a failed clean-up cannot stop the base
        // teardown from running.
        fs::remove_all(base_, ec);
        RuntimeTest::TearDown();
    }
    fs::path Write(const fs::path& relative, const std::string& text) {
        const fs::path p = root_ / relative;
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a load reads it. Binary mode keeps the newlines as written, on which the line and column
        // checks depend.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    fs::path base_;
    fs::path root_;
};

TEST_F(ResourcesTest, LoadsEveryFieldKindFromANameWithFoldersAndSpaces) {
    Write("Test Assets/My Asset.json", R"({
      "type": "TestAsset",
      "count": 3.0,
      "speed": 12.5,
      "on": true,
      "label": "hello",
      "fx": null,
      "tint": [1, 0.5, 0.25],
      "clips": ["a", "b"],
      "prefabs": ["P1", null],
      "items": [{"price": 10, "name": "x"}, {"name": "y"}]
    })");
    LogCapture log;
    auto a = Resources::Load<TestAsset>("Test Assets/My Asset");
    ASSERT_NE(a, nullptr);
    // Written as 3.0 in the file: a number with a zero fraction counts as a whole number, while
    // 2.5 is refused in the wrong-type test.
    EXPECT_EQ(a->count, 3);
    EXPECT_FLOAT_EQ(a->speed, 12.5f);
    EXPECT_TRUE(a->on);
    EXPECT_EQ(a->label, "hello");
    EXPECT_TRUE(a->fx.empty());
    // Three numbers are enough for a colour; the alpha is then 1.
    EXPECT_EQ(a->tint, eng::Color(1.f, 0.5f, 0.25f, 1.f));
    EXPECT_EQ(a->clips, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a->prefabs, (std::vector<eng::TemplateRef>{eng::TemplateRef("P1"), eng::TemplateRef()}));
    ASSERT_EQ(a->items.size(), 2u);
    EXPECT_EQ(a->items[0].price, 10);
    EXPECT_EQ(a->items[1].price, -1) << "a missing field keeps the record default";
    EXPECT_EQ(a->items[1].name, "y");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(ResourcesTest, MissingFieldsKeepDefaultsAndUnknownFieldsOnlyWarn) {
    // Both misspelt names are reported, even the one inside a record. The fields they were meant
    // for keep their defaults, and the load succeeds.
    Write("Sparse.json", R"({"type": "TestAsset", "cuont": 4, "items": [{"prcie": 1}]})");
    LogCapture log;
    auto a = Resources::Load<TestAsset>("Sparse");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count, 7);
    EXPECT_EQ(a->fx, eng::TemplateRef("FX_Default"));
    EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, "'cuont'"));
    EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, "'items[0].prcie'"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ResourcesTest, MissingFileIsNoneAndTheErrorNamesTheFile) {
    LogCapture log;
    EXPECT_EQ(Resources::Load<TestAsset>("Nowhere/Veloq_Missing"), nullptr);
    EXPECT_FALSE(Resources::Exists("Nowhere/Veloq_Missing"));
    const std::string file = (root_ / "Nowhere" / "Veloq_Missing.json").string();
    EXPECT_TRUE(log.ContainsPart(LogLevel::Error, file)) << file;
}

TEST_F(ResourcesTest, SyntaxErrorIsNoneAndTheErrorGivesFileLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Lines and columns count from 1. In the first text the bracket follows two spaces, the quoted
    // name, a colon and a space: 2 + 7 + 1 + 1 = 11, so it stands in column 12. A text cut off at
    // the end is reported one place after its last character.
    const Case cases[] = {
        {"{\n  \"type\": \"TestAsset\",\n  \"count\": ]\n}", "line 3, column 12"},
        {"{\"type\": \"TestAsset\",\n\"count\": 1", "line 2, column 11"},  // cut off at the end
        {"", "line 1, column 1"},
        {"{\"type\": \"TestAsset\"}\n\n  x", "line 3, column 3"},  // junk after the object
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path file = Write("Broken.json", c.text);
        LogCapture log;
        EXPECT_EQ(Resources::Load<TestAsset>("Broken"), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string line = log.Entries().at(0).text;
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.where), std::string::npos) << line;
    }
}

TEST_F(ResourcesTest, FieldOfTheWrongTypeIsNoneAndTheErrorNamesFileAndField) {
    struct Case {
        const char* fields;
        const char* field;
    };
    // Values are not converted between types: "3" is no number and 1 is no bool. The count of
    // 30000000000 is whole but too large for a 32-bit int, so it is refused instead of wrapping
    // round.
    const Case cases[] = {
        {R"("count": "3")", "'count'"},
        {R"("count": 2.5)", "'count'"},
        {R"("count": 30000000000)", "'count'"},
        {R"("on": 1)", "'on'"},
        {R"("label": 5)", "'label'"},
        {R"("fx": 5)", "'fx'"},
        {R"("tint": [1, 0])", "'tint'"},
        {R"("clips": ["a", 3])", "'clips[1]'"},
        {R"("clips": "a")", "'clips'"},
        {R"("items": [{"price": 1}, {"price": true}])", "'items[1].price'"},
        {R"("items": [3])", "'items[0]'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const fs::path file = Write("Typed.json", std::string(R"({"type": "TestAsset", )") + c.fields + "}");
        LogCapture log;
        EXPECT_EQ(Resources::Load<TestAsset>("Typed"), nullptr);
        bool named = false;
        for (const auto& e : log.Entries()) {
            // One error line has to hold both the file and the field; finding them in separate
            // lines would not count.
            named |= e.level == LogLevel::Error && e.text.find(file.string()) != std::string::npos &&
                     e.text.find(c.field) != std::string::npos;
        }
        EXPECT_TRUE(named);
    }
}

TEST_F(ResourcesTest, ResourceOfAnotherTypeOrWithoutTypeIsNone) {
    const char* texts[] = {
        R"({"type": "Veloq_Wheels", "count": 1})",
        R"({"count": 1})",
        R"({"type": 3})",
        R"([{"type": "TestAsset"}])",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Write("Other.json", text);
        LogCapture log;
        EXPECT_EQ(Resources::Load<TestAsset>("Other"), nullptr);
        EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "Mistyped resource 'Other'"));
    }
    // An untyped read accepts any declared type.
    Write("Other.json", R"({"type": "Veloq_Wheels"})");
    EXPECT_TRUE(Resources::Read("Other", "", [](eng::AssetReader&) { return true; }));
}

TEST_F(ResourcesTest, NamesThatLeaveTheAssetFolderAreRefused) {
    // A valid asset just outside the root: none of these names may reach it.
    std::ofstream(base_ / "secret.json") << R"({"type": "TestAsset", "count": 1})";
    // The names leave the folder by a parent step, an absolute path or a drive letter, or have an
    // empty part. Backslashes are ordinary characters in Linux file names, so they have to be
    // treated as separators on purpose.
    const char* names[] = {"../secret",  "Sub/../../secret", "Sub\\..\\..\\secret", "..",
                           "/tmp/secret", "\\secret",        "C:secret",           "",
                           "Sub//secret", "Sub/"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(Resources::Load<TestAsset>(name), nullptr);
        // FilePath refuses the name as well, so the rule does not depend on going through Load.
        EXPECT_FALSE(Resources::FilePath(name).has_value());
        EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "refused"));
    }
}

TEST_F(ResourcesTest, AHookThatThrowsOrRefusesYieldsNoneWithoutEscaping) {
    Write("Hooked.json", R"({"type": "TestAsset"})");
    // Mode 1 throws from FromJson and mode 2 returns null. Callers see the same for both: no asset
    // and an error that names the resource.
    for (int mode : {1, 2}) {
        TestAsset::throwOnBuild = mode;
        LogCapture log;
        EXPECT_EQ(Resources::Load<TestAsset>("Hooked"), nullptr);
        EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "Hooked"));
    }
}

TEST_F(ResourcesTest, AssetRootPrefersTheOverrideThenTheEnvironmentThenTheSourceTree) {
    const char* saved = std::getenv("VELOQ_ASSET_DIR");
    // Copied now, because the pointer from getenv may no longer be valid once the variable is
    // changed. After that, saved only tells whether the variable was set.
    const std::string savedValue = saved ? saved : "";

    ::setenv("VELOQ_ASSET_DIR", "/from/env", 1);
    EXPECT_EQ(Resources::AssetRoot(), root_.string());
    // Clearing the override lets the environment variable count; as long as an override is set,
    // the variable is ignored, as the check above shows.
    Resources::SetAssetRoot("");
    EXPECT_EQ(Resources::AssetRoot(), "/from/env");
    ::unsetenv("VELOQ_ASSET_DIR");
    // No installed or unpacked data next to the test binary: the source tree.
    EXPECT_EQ(fs::path(Resources::AssetRoot()).lexically_normal(), fs::path(VELOQ_ASSET_DIR).lexically_normal());

    // If the variable was not set at the start, nothing needs restoring, since it has just been
    // removed.
    if (saved) ::setenv("VELOQ_ASSET_DIR", savedValue.c_str(), 1);
}

}  // namespace
