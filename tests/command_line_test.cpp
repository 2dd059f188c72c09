// The command line and replay files: good input is taken, bad input is named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Replay.h"
#include "engine/core/Components.h"
#include "tests/support/TestWorld.h"

namespace {

// Builds an argv as a program receives it: the program's own name first, then the given words. The
// words are taken by value so that the parser gets writable buffers, and the name is inserted
// before any pointer is taken, because inserting moves the strings and would leave earlier
// pointers dangling. The pointers last until this function returns.
bool Parse(std::vector<std::string> words, Options& o, std::string& error) {
    std::vector<char*> argv;
    words.insert(words.begin(), "mirefen");
    for (auto& w : words) argv.push_back(w.data());
    return ParseCommandLine(int(argv.size()), argv.data(), o, error);
}

TEST(CommandLine, TakesEveryOption) {
    Options o;
    std::string error;
    // An ASSERT, since the checks below dereference optional values such as the seed, which must
    // not be read if parsing failed.
    ASSERT_TRUE(Parse({"--save", "/tmp/x.db", "--seed", "7", "--window", "720x1280", "--scene", "2", "--headless",
                       "--frames", "120", "--replay", "r.txt", "--autoplay", "--screenshot", "a.png", "--dump",
                       "/Camera", "--video", "fail"},
                      o, error))
        << error;
    EXPECT_EQ(o.savePath, "/tmp/x.db");
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(*o.scene, 2);
    EXPECT_TRUE(o.headless && o.autoplay);
    EXPECT_EQ(*o.frames, 120);
    EXPECT_EQ(o.video, "fail");

    Options p;
    // Plain words after the command are gathered in order, while an option among them is still
    // read as an option: "--save s.db" sets the path and does not show up in progressArgs.
    ASSERT_TRUE(Parse({"progress", "set", "CoinCount", "5", "--save", "s.db"}, p, error));
    EXPECT_TRUE(p.progress);
    EXPECT_EQ(p.progressArgs, (std::vector<std::string>{"set", "CoinCount", "5"}));
    EXPECT_EQ(p.savePath, "s.db");

    Options l;
    // The bare word chooses the command and sets a flag; the option of the same name carries the
    // address. Giving both must fill both fields.
    ASSERT_TRUE(Parse({"leaderboards", "--leaderboards", "redis://h:1", "--save", "s.db"}, l, error));
    EXPECT_TRUE(l.leaderboards);
    EXPECT_EQ(l.leaderboardsUrl, "redis://h:1");
    EXPECT_EQ(l.savePath, "s.db");
}

TEST(CommandLine, RejectsBadOptionsAndValues) {
    // Each row holds one mistake: a missing value, a number with trailing letters, a window with
    // no height or zero width, an empty path. In "--replay --save x.db" the forgotten value must
    // not be covered up by the next option. "--headless" is refused alone, though the test above
    // takes it together with "--frames".
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--seed"},           {"--seed", "-3"},        {"--seed", "12x"},
        {"--window", "540"},  {"--window", "0x960"}, {"--scene", "3"},        {"--frames", "0"},
        {"--headless"},       {"--video", "maybe"}, {"--screenshot", "a.jpg"},
        {"--save", ""},       {"--dump", ""},       {"--replay", "--save", "x.db"},
        {"progress", "list", "--save", ""},
        {"--leaderboards"},   {"leaderboards", "--headless"},             {"leaderboards", "extra"},
    };
    for (auto& words : bad) {
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(words, o, error)) << words[0];
        EXPECT_FALSE(error.empty()) << words[0];
    }
}

TEST(Replay, AppliesEventsByFrameInViewFractionsOrOnAnObject) {
    testing_support::TestWorld tw;
    // The sides differ so that a mix-up of width and height would show: 0.5 of 200 and 0.25 of 400
    // both give 100.
    tw.world.screenSize = {200, 400};
    eng::Object& button = tw.world.CreateObject("Button");
    button.SetLocalPosition(eng::Vec2{1.0f, 2.0f});
    button.Add<eng::Collider>().radius = 0.5f;
    Replay r;
    std::string error;
    ASSERT_TRUE(r.LoadText("r",
                           "# warm-up\n\n3 tap 0.5 0.25\n4 release\n6 back  # leave\n"
                           "7 tap /Button\n8 tap /Nowhere\n",
                           error))
        << error;
    // One fresh state for each frame, so nothing seen in a later one is left over from an earlier
    // Apply.
    eng::InputState f3, f4, f6, f7, f8;
    r.Apply(3, tw.world, f3);
    r.Apply(4, tw.world, f4);
    r.Apply(6, tw.world, f6);
    r.Apply(7, tw.world, f7);
    r.Apply(8, tw.world, f8);
    EXPECT_TRUE(f3.tap && f3.held);
    EXPECT_FLOAT_EQ(f3.pointer.x, 100.0f);
    EXPECT_FLOAT_EQ(f3.pointer.y, 100.0f);
    EXPECT_FALSE(f4.tap || f4.held);
    EXPECT_TRUE(f6.back);
    EXPECT_TRUE(f7.tap);
    EXPECT_EQ(f7.pointer, tw.world.WorldToScreen({1.0f, 2.0f})) << "at the object's collider";
    // Loading has no world to look in, so a path that matches nothing is found out when its frame
    // is applied, and the event then does nothing.
    EXPECT_FALSE(f8.tap) << "no such object: no tap";
}

TEST(Replay, ABadLineIsNamedByNumber) {
    struct Case {
        std::string text;
        std::string expect;
    };
    const Case cases[] = {
        {"1 tap 0.5 0.5\nten tap 0.1 0.1\n", "r.txt:2: expected a frame number"},
        {"\n\n5 jump\n", "r.txt:3: unknown event \"jump\""},
        {"5 tap 0.5\n", "r.txt:1: tap needs X Y or an object's path"},
        {"5 hold /Button\n", "r.txt:1: hold needs X Y"},
        {"5 tap /Button now\n", "r.txt:1: unexpected \"now\""},
        {"5 tap 1.5 0.5\n", "r.txt:1: X and Y are fractions"},
        {"0 back\n", "r.txt:1: frame numbers start at 1"},
        {"5 back now\n", "r.txt:1: unexpected \"now\""},
        {"99999999999999999999 back\n", "r.txt:1: the frame number \"99999999999999999999\" is too large"},
        {"5x back\n", "r.txt:1: expected a frame number, got \"5x\""},
        {"5 " + std::string(100000, 'z') + "\n", "r.txt:1: unknown event \"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...\" (100000 characters)"},
    };
    for (const Case& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(r.LoadText("r.txt", c.text, error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << "got: " << error;
    }
}

}  // namespace
