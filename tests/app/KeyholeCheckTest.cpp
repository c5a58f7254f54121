/*
 * Runs the built command-line programs as child processes and judges them by exit status and
 * standard output alone. The checker tests, apart from the one that reads the repository's own
 * content, build a small content folder in a scratch folder, pass its path to the program and look
 * for pieces of the problem lines it prints. Searches for text that must be absent matter as much
 * as the others, because they pin down which near-miss layouts and files stay unreported.
 * RunProgram is the shared path from a test to a program, and its ProgramRun carries the result
 * back. The art test also needs rsvg-convert and bash, since it bakes real pictures before the
 * check.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/HostileContent.h"
#include "tests/support/ScratchFolder.h"

namespace {

// What is left of a finished child process. Standard error is not kept here, so a message a
// program writes there can be neither tested nor seen in a failure.
struct ProgramRun {
    // Stays -1 when the pipe cannot be opened. A normal exit gives 0 to 255, so -1 cannot be
    // mistaken for a program's own result.
    int exitCode = -1;
    std::string out;
};

// Runs a built program with arguments (each single-quoted), capturing standard output.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
    // The quotes let paths with spaces reach the program as one argument. An argument that itself
    // holds a single quote would end the quoting early, so callers must not pass one.
    std::string command = "'" + std::string(KEYHOLE_BIN_DIR) + "/" + program + "'";
    for (const auto& a : args) command += " '" + a + "'";
    // Drops standard error, which would otherwise go to the test's own error stream; the tests
    // that demand empty output or count lines concern standard output only.
    command += " 2>/dev/null";
    ProgramRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    // Reads until the stream ends before pclose is called, so a program with a lot to print is not
    // cut off by a closed pipe. Appending with the count keeps zero bytes and the final, shorter
    // block intact.
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) r.out.append(buf.data(), n);
    int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256, and
    // WEXITSTATUS turns it back into 1. A status that is not a normal exit becomes -1, which fails
    // a test expecting 0 or 1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Holds the shipped content to the checker's rules: a new problem in it fails here, with the
// checker's lines as the failure message. Success must also be silent, so even a remark printed
// alongside exit code 0 breaks this test.
TEST(KeyholeCheck, TheRepositoryContentPasses) {
    ProgramRun r = RunProgram("keyhole-check", {std::string(KEYHOLE_SOURCE_DIR) + "/content"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

// The misspelled keys are the point of the fixture: "positon" sits inside an object's transform,
// "fil" at the top of a sprite. Correcting either would remove the problem being tested.
TEST(KeyholeCheck, AMistypedFieldFailsWithAReadableLine) {
    testing_support::ScratchFolder f;
    f.Write(
        "scenes/Hall.json",
        "{\"objects\": [\n  { \"name\": \"Door\", \"transform\": { \"positon\": [1, 2] } }\n]}");
    f.Write("assets/sprites/Box.json",
            R"({"shape": "rectangle", "size": [4, 4], "fil": "#ffffff"})");
    ProgramRun r = RunProgram("keyhole-check", {f.Path().string()});
    EXPECT_EQ(r.exitCode, 1);
    // The expected text names the file, then the object, then the path of the field inside that
    // object. The closing newline also fixes the end of the message, so nothing may be added after
    // it.
    EXPECT_NE(r.out.find("scenes/Hall.json: object 'Door': field 'transform.positon': unknown "
                         "field of a transform\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("assets/sprites/Box.json: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("fil"), std::string::npos) << r.out;
}

// A text and a button that hold on the wide phone screen but not on the narrower tablet
// canvas (1663 units across, against 2119 on the phone).
TEST(KeyholeCheck, ReportsLayoutsThatBreakOnlyAtTheTabletShape) {
    testing_support::ScratchFolder f;
    // Line is stretched across the canvas and only 60 units high, so at size 40 it has no room for
    // a second row when the narrower canvas makes it wrap. Far is 100 wide around x = 900 from the
    // centre and so reaches 950: inside the phone's half width of 1059.5, outside the tablet's
    // 831.5.
    f.Write("scenes/Wide.json", R"({"objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Line", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5],
              "sizeDelta": [0, 60] },
            { "type": "Text", "fontSize": 40, "text":
              "A line of text that runs across most of a phone screen but not a tablet one, so long" } ] },
        { "name": "Far", "components": [
            { "type": "RectTransform", "anchoredPosition": [900, 0], "sizeDelta": [100, 100] },
            { "type": "Image" }, { "type": "Button" } ] } ] } ]})");
    f.Write("templates/Label.json", R"({"object": { "name": "Label", "components": [
        { "type": "RectTransform", "sizeDelta": [200, 50] },
        { "type": "Text", "fontSize": 40, "text": "Unbreakablewordlongerthanitsbox" } ] }})");
    ProgramRun r = RunProgram("keyhole-check", {f.Path().string()});
    EXPECT_EQ(r.exitCode, 1);
    // Both sizes have the same 4:3 shape but different pixel counts, and each must be named in the
    // output.
    for (const char* shape : {"1024x768", "2048x1536"}) {
        EXPECT_NE(r.out.find("scenes/Wide.json: object 'Canvas/Line': text \"A line of text"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(std::string("does not fit its rectangle at ") + shape),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(std::string("is not inside the screen at ") + shape),
                  std::string::npos)
            << r.out;
    }
    // The same text is rightly reported for the tablet sizes, so the search has to run through to
    // the phone's size at the end of the message. A shorter piece would match the tablet lines and
    // fail.
    EXPECT_EQ(r.out.find("scenes/Wide.json: object 'Canvas/Line': text \"A line of text that "
                         "runs across most of a phone screen but not a tablet one, so long\" does "
                         "not fit its rectangle at 2340x1080"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("not inside the screen at 2340x1080"), std::string::npos) << r.out;
    // A word wider than its line is the one thing wrapping cuts, and it never fits.
    EXPECT_NE(r.out.find("templates/Label.json: object 'Label': text \"Unbreakable"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("(a word is wider than the line)"), std::string::npos) << r.out;
}

// A folder the checker finds nothing in is a mistyped path, not a clean content folder.
TEST(KeyholeCheck, AFolderWithoutContentIsNotAContentFolder) {
    // One folder holds nothing at all, the other holds files that are not content; both must get
    // the same answer.
    testing_support::ScratchFolder empty;
    testing_support::ScratchFolder unrelated;
    unrelated.Write("notes.txt", "shopping list");
    unrelated.Write("src/main.c", "int main() {}");
    // Pointers are used because a braced list of the objects themselves would copy the scratch
    // folders.
    for (const auto* folder : {&empty, &unrelated}) {
        ProgramRun r = RunProgram("keyhole-check", {folder->Path().string()});
        EXPECT_EQ(r.exitCode, 1) << r.out;
        // Exit code 1 is also what ordinary content problems give, so the wording is what tells
        // this case apart.
        EXPECT_NE(r.out.find("not a content folder"), std::string::npos) << r.out;
    }
}

// A key written twice loses its first value to the parser; a folder named like a scene file is
// skipped by every reader. Both are problems, each one line.
TEST(KeyholeCheck, ADuplicateKeyAndAFolderInPlaceOfASceneFileAreProblems) {
    testing_support::ScratchFolder f;
    // The repeated "name" is in the second entry of the list, hence 'objects[1]' in the expected
    // line. Another key stands between the two, so comparing neighbouring keys would not find it.
    f.Write("scenes/Hall.json", R"({"objects": [
        {"name": "Door"},
        {"name": "Lamp", "components": [{"type": "Camera", "isMain": true}], "name": "Lamp2"}]})");
    // Covers two depths in one file: the inner pair is reported under field 'b', while the pair at
    // the top has no enclosing field and its message goes straight to the key.
    f.Write("assets/data/Twice.json", R"({"a": 1, "b": {"c": 2, "c": 3}, "a": 4})");
    // The counterexample: parent and child both have a "name", even with the same value, but they
    // are separate JSON objects, so neither key is a duplicate. Keys must be compared within one
    // object only.
    f.Write("scenes/Fine.json",
            R"({"objects": [{"name": "Door", "children": [{"name": "Door"}]}]})");
    // Makes a folder whose own name ends in .json, which a search by extension alone would take
    // for a scene.
    std::filesystem::create_directories(f.Path() / "scenes/Study.json");
    ProgramRun r = RunProgram("keyhole-check", {f.Path().string()});
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("scenes/Hall.json: field 'objects[1]': duplicate key 'name'"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("assets/data/Twice.json: field 'b': duplicate key 'c'"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("assets/data/Twice.json: duplicate key 'a'"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scenes/Study.json: a folder where a JSON file should be"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Fine.json"), std::string::npos) << r.out;
}

// One room with each way a text fails to be read: a picture's label wider than the picture, a
// text running off the board it is written on, two texts on each other, a text under a picture
// drawn over it, and a box whose lettering its prize covers once it is open.
TEST(KeyholeCheck, ReportsTextsThatCannotBeRead) {
    testing_support::ScratchFolder f;
    // Fourteen characters at size 30 have to share a width of 100, about 7 units each, so the
    // label cannot fit.
    f.Write(
        "assets/sprites/Sign.json",
        R"({"shape": "rectangle", "size": [100, 50], "label": {"text": "Gentlemen only", "size": 30}})");
    f.Write("assets/sprites/Board.json", R"({"shape": "rectangle", "size": [200, 100]})");
    // The longer raw string delimiter is needed because the label "(empty)" contains a closing
    // parenthesis followed by a quote, which would end a plain raw string there.
    f.Write(
        "assets/sprites/Box.json",
        R"j({"shape": "rectangle", "size": [200, 200], "label": {"text": "(empty)", "size": 30}})j");
    // The objects stand in separate places so that each fault involves only its own pair: Left and
    // Right are half a unit apart, Note and Cover share one position. Prize starts with Open
    // inactive, so the clash between Box and Gem exists only in the state its Closet component
    // switches to. Moving an object near another group could add overlaps the test does not
    // expect.
    f.Write("scenes/Room.json", R"({"objects": [
      { "name": "Sign", "components": [ { "type": "SpriteRenderer", "sprite": "sprites/Sign.json" } ] },
      { "name": "Board", "transform": { "position": [0, 5] },
        "components": [ { "type": "SpriteRenderer", "sprite": "sprites/Board.json" } ],
        "children": [ { "name": "Text", "components": [ { "type": "TextLabel", "size": 0.3,
            "sortingOrder": 1, "text": "A line far too long for its board" } ] } ] },
      { "name": "Left", "transform": { "position": [10, 0] },
        "components": [ { "type": "TextLabel", "size": 0.3, "text": "Two words" } ] },
      { "name": "Right", "transform": { "position": [10.5, 0.1] },
        "components": [ { "type": "TextLabel", "size": 0.3, "text": "More words" } ] },
      { "name": "Note", "transform": { "position": [-10, 0] },
        "components": [ { "type": "TextLabel", "size": 0.3, "text": "Read me" } ] },
      { "name": "Cover", "transform": { "position": [-10, 0] },
        "components": [ { "type": "SpriteRenderer", "sprite": "sprites/Board.json", "sortingOrder": 2 } ] },
      { "name": "Prize", "transform": { "position": [0, -5] },
        "components": [ { "type": "Closet", "thisOpenStatus": { "objObjectStatus": "Prize/Open" },
                          "thisClosetatus": { "objObjectStatus": "Prize/Shut" } } ],
        "children": [
          { "name": "Shut" },
          { "name": "Open", "active": false, "children": [
            { "name": "Box", "components": [ { "type": "SpriteRenderer", "sprite": "sprites/Box.json" } ] },
            { "name": "Gem", "components": [
                { "type": "SpriteRenderer", "sprite": "sprites/Board.json", "sortingOrder": 1 } ] } ] } ] } ]})");
    ProgramRun r = RunProgram("keyhole-check", {f.Path().string(), "--no-progress"});
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // Entries ending in a newline fix the whole message; the first two stop earlier and leave the
    // rest of the line open.
    for (const char* line :
         {"assets/sprites/Sign.json: field 'label': label \"Gentlemen only\" is ",
          "scenes/Room.json: object 'Board/Text': text \"A line far too long for its board\" runs ",
          "scenes/Room.json: object 'Left': text \"Two words\" overlaps text \"More words\" of "
          "'Right'\n",
          "scenes/Room.json: object 'Note': text \"Read me\" is covered by 'Cover'\n",
          "scenes/Room.json: object 'Prize/Open/Box': text \"(empty)\" is covered by "
          "'Prize/Open/Gem' (with its closets open)\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // Shut, the box and its lettering are not drawn.
    EXPECT_EQ(r.out.find("(empty)\" is covered by 'Prize/Open/Gem'\n"), std::string::npos) << r.out;
}

// The screen-shaped UI at the three shapes: a line that lies on a counter only on the narrower
// tablet canvas, two buttons a layout swaps (never reported), and a notice written on a
// picture's "?" (reported) next to one written on a card that covers it (not reported).
TEST(KeyholeCheck, ReportsUiPanelsOnEachOtherAndTextsOnAPicturesLettering) {
    testing_support::ScratchFolder f;
    f.Write("assets/sprites/Card.json",
            R"({"shape": "rectangle", "size": [400, 200], "label": {"text": "?", "size": 96}})");
    f.Write("assets/sprites/Plain.json", R"({"shape": "rectangle", "size": [400, 200]})");
    // Counter spans x = 100 to 400 from the left edge. Line is 1000 wide around the centre, so it
    // starts at 831.5 - 500 = 331.5 on the tablet canvas, under Counter, but at 1059.5 - 500 =
    // 559.5 on the phone, clear of it. Hint and Skip share one rectangle but are named in
    // different room lists. Cover has the size and place of Covered and comes after it, hiding its
    // "?" before its own Notice is drawn.
    f.Write("scenes/Screen.json", R"({"objects": [
      { "name": "Gameplay", "components": [ { "type": "MainCode_Gameplay", "thisGameplayUI": {
          "LIST_UI_NORMAL_ROOM": ["Canvas/Hint"], "LIST_UI_PUZZLE_ROOM": ["Canvas/Skip"] } } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Counter", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
              "anchoredPosition": [100, -20], "sizeDelta": [300, 90] },
            { "type": "Image" }, { "type": "Button" } ] },
        { "name": "Line", "active": false, "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
              "pivot": [0.5, 1], "anchoredPosition": [0, -20], "sizeDelta": [1000, 90] },
            { "type": "Image" }, { "type": "Text", "text": "" } ] },
        { "name": "Hint", "components": [
            { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
              "anchoredPosition": [-100, 100], "sizeDelta": [150, 100] },
            { "type": "Image" }, { "type": "Button" } ] },
        { "name": "Skip", "active": false, "components": [
            { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
              "anchoredPosition": [-100, 100], "sizeDelta": [150, 100] },
            { "type": "Image" }, { "type": "Button" } ] },
        { "name": "Picture", "components": [
            { "type": "RectTransform", "anchoredPosition": [-500, 0], "sizeDelta": [400, 200] },
            { "type": "Image", "sprite": "sprites/Card.json" } ] },
        { "name": "Notice", "components": [
            { "type": "RectTransform", "anchoredPosition": [-500, 0], "sizeDelta": [380, 80] },
            { "type": "Text", "text": "Nothing here" } ] },
        { "name": "Covered", "components": [
            { "type": "RectTransform", "anchoredPosition": [500, 0], "sizeDelta": [400, 200] },
            { "type": "Image", "sprite": "sprites/Card.json" } ] },
        { "name": "Cover", "components": [
            { "type": "RectTransform", "anchoredPosition": [500, 0], "sizeDelta": [400, 200] },
            { "type": "Image", "sprite": "sprites/Plain.json" } ],
          "children": [ { "name": "Notice", "components": [
            { "type": "RectTransform", "sizeDelta": [380, 80] },
            { "type": "Text", "text": "Nothing here" } ] } ] } ] } ]})");
    ProgramRun r = RunProgram("keyhole-check", {f.Path().string(), "--no-progress"});
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // Line starts inactive and is still expected in a report, so being hidden at the start does
    // not exempt an object from the overlap check.
    for (const char* line :
         {"scenes/Screen.json: object 'Canvas/Counter': 'Canvas/Counter' lies on 'Canvas/Line' "
          "at 1024x768 (both show at once)\n",
          "scenes/Screen.json: object 'Canvas/Notice': text \"Nothing here\" is drawn on the "
          "lettering \"?\" of 'Canvas/Picture' at 2340x1080\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("'Canvas/Counter' lies on 'Canvas/Line' at 2340x1080"), std::string::npos)
        << r.out;
    // An overlap message names both objects, so looking for Skip alone covers the pair whichever
    // of the two is reported first.
    EXPECT_EQ(r.out.find("Canvas/Skip"), std::string::npos) << r.out;
    // Two objects are called Notice; the full path picks out the one on Cover, while Canvas/Notice
    // has to be reported.
    EXPECT_EQ(r.out.find("Canvas/Cover/Notice"), std::string::npos) << r.out;
}

// The hostile fixtures of the engine's tests, gathered into one content folder.
TEST(KeyholeCheck, EveryHostileFileIsOneProblemAndTheCheckerLivesOn) {
    testing_support::ScratchFolder f;
    ProgramRun r = RunProgram("keyhole-check", {testing_support::MakeHostileContent(f).string()});
    // Exit code 1 also shows that the checker reached a normal end: a crash on one of the fixtures
    // would give another code.
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // Each entry is the start of a problem line up to its colon. Most are file paths, but a
    // problem can also be led by something else, such as the placement of a template. A new
    // hostile fixture needs its entry here, or the line count below no longer agrees.
    const char* hostile[] = {"scenes/DeepValue.json",
                             "scenes/DeepChildren.json",
                             "scenes/Deep/Half.json",
                             "scenes/NulTail.json",
                             "templates/DeepTemplate.json",
                             "assets/deep_data.json",
                             "assets/pictures/gif_named.png",
                             "assets/pictures/xcf_named.png",
                             "assets/pictures/text_named.jpg",
                             "assets/pictures/truncated.png",
                             "assets/pictures/image_data_claims_a_gigabyte.png",
                             "assets/pictures/huge_side.png",
                             "assets/pictures/huge_area.png",
                             "assets/pictures/huge.jpg",
                             "assets/pictures/no_pixels.png",
                             "assets/pictures/no_pixels.jpg",
                             "scenes/NulAsset.json",
                             "assets/escape/absolute.json",
                             "assets/escape/up.json",
                             "scenes/Linked.json",
                             "scenes/UsesLinkedFolder.json",
                             "placement of template 'Linked'",
                             "assets/linked.png",
                             "scenes/House"};
    std::size_t lines = 0;
    // The comparison adds 1 for a newline and 0 otherwise, so this counts finished lines.
    for (char c : r.out) lines += c == '\n';
    for (const char* file : hostile) {
        SCOPED_TRACE(file);
        // The colon keeps an entry from being satisfied by a longer path that merely begins with
        // it.
        const std::string lead = std::string(file) + ":";
        EXPECT_NE(r.out.find(lead), std::string::npos) << r.out;
    }
    // Together with the searches above, the count rules out extra lines: a file reported twice, or
    // a problem nobody listed, makes the total too high.
    EXPECT_EQ(lines, std::size(hostile)) << r.out;
    EXPECT_EQ(r.out.find("good.png"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("good.jpg"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("progressive.jpg"), std::string::npos) << r.out;
}

// The art's sources against their baked pictures, one small fixture per fault.
TEST(KeyholeCheck, ReportsArtThatIsUnreadableUnbakedStaleOversizedOrOutside) {
    namespace fs = std::filesystem;
    testing_support::ScratchFolder f;
    const std::string svg8x4 = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'/>\n";
    // Each good picture is baked into the content folder, as an installed game keeps it.
    auto bake = [&](const std::string& name, const std::string& source) {
        // The source is written before its picture is made, so a freshly baked picture is not
        // older than its source. Tests of staleness depend on this order.
        f.Write("art/rooms/" + name + ".svg", source);
        const std::string out = (f.Path() / "art/rooms" / (name + ".png")).string();
        // A failed ASSERT returns from this lambda only, not from the test, so the steps after it
        // still run and may fail in turn.
        ASSERT_EQ(std::system(("rsvg-convert -o '" + out + "' '" +
                               (f.Path() / "art/rooms" / (name + ".svg")).string() + "'")
                                  .c_str()),
                  0);
    };
    bake("Fine", svg8x4);
    bake("Stale", svg8x4);
    // Wide and Narrow bracket the 8x4 size the sprites ask for: 16 across is more than is drawn, 4
    // across is less and would have to be scaled up.
    bake("Wide", "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='4'/>\n");
    bake("Narrow", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>\n");
    f.Write("art/shared/Frame.svgpart", "<rect width='2' height='2'/>\n");
    // The include path is counted from art/, not from art/rooms where this file lies. Framed.svg
    // itself is not touched again, so only by following the include can the checker see that its
    // picture is out of date.
    bake("Framed",
         "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'>\n"
         "<?include shared/Frame.svgpart?>\n</svg>\n");
    // Sources changed after their bake: one itself, one through a piece it includes.
    const auto later =
        fs::last_write_time(f.Path() / "art/rooms/Fine.png") + std::chrono::seconds(5);
    // The time is set by hand because a rewrite straight after the bake could land on the same
    // timestamp. It is counted from Fine.png, the first picture baked, so the five seconds must
    // also cover the bakes of Stale and Framed that came after it.
    fs::last_write_time(f.Write("art/rooms/Stale.svg", svg8x4), later);
    fs::last_write_time(f.Path() / "art/shared/Frame.svgpart", later);
    // The g element is never closed, so this is not well-formed XML. No sprite uses this file or
    // the next two, which shows that sources are checked on their own account.
    f.Write("art/rooms/Broken.svg",
            "<svg xmlns='http://www.w3.org/2000/svg' width='8'>\n<g>\n</svg>\n");
    // From art/rooms, three steps up lead out of the content folder. The '#a' link points inside
    // the same document and must not add a line of its own.
    f.Write("art/rooms/Escapes.svg",
            "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
            "width='8' height='4'><image xlink:href='../../../secret.png' width='1' height='1'/>"
            "<use href='#a'/></svg>\n");
    f.Write("art/rooms/Reaches.svg",
            "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'>\n"
            "<?include ../../outside.svg?>\n</svg>\n");
    // Opaque backdrops baked into JPEG by the bake itself: one with its source, one installed
    // (its source left behind) at a size larger than drawn, which its header tells.
    testing_support::ScratchFolder cache;
    // The script gets the source, the picture to write, the art folder and a cache folder. The
    // cache is a separate scratch folder so that its files are not part of the content being
    // checked.
    auto bakeJpeg = [&](const std::string& name, const std::string& source) {
        f.Write("art/rooms/" + name + ".jpg.svg", source);
        const fs::path art = f.Path() / "art";
        ASSERT_EQ(std::system(("bash '" KEYHOLE_SOURCE_DIR "/scripts/bake-art' '" +
                               (art / "rooms" / (name + ".jpg.svg")).string() + "' '" +
                               (art / "rooms" / (name + ".jpg")).string() + "' '" + art.string() +
                               "' '" + cache.Path().string() + "'")
                                  .c_str()),
                  0);
    };
    bakeJpeg("Night",
             "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'>"
             "<rect width='8' height='4' fill='#05040c'/></svg>\n");
    bakeJpeg("Moon",
             "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='4'>"
             "<rect width='16' height='4' fill='#c8dcff'/></svg>\n");
    // With no source there is no age to compare, so the only problem left for Moon is its size,
    // 16x4 against 8x4. The missing source must not count as a problem while the picture is there.
    fs::remove(f.Path() / "art/rooms/Moon.jpg.svg");
    // Each sprite is drawn at 8x4, so the baked width alone decides between fitting, too large and
    // too small. "Unbaked" has neither a source nor a picture, as nothing above wrote one.
    for (const char* name :
         {"Fine", "Stale", "Wide", "Narrow", "Framed", "Unbaked", "Night.jpg", "Moon.jpg"})
        f.Write(std::string("assets/sprites/") + name + ".json",
                std::string(R"({"svg": "art/rooms/)") + name + R"(.svg", "size": [8, 4]})");
    f.Write("assets/sprites/Away.json", R"({"svg": "../outside/Hall.svg", "size": [8, 4]})");

    // The option stands before the folder here and after it in other tests, so both orders have to
    // work.
    ProgramRun r = RunProgram("keyhole-check", {"--no-progress", f.Path().string()});
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // The entries for Stale and Framed stop after "the baked picture ", so the end of that message
    // is searched for separately.
    const std::string older = " is older than its source; build the game to bake it again";
    const char* expected[] = {
        "art/rooms/Broken.svg: librsvg cannot read it: ",
        "art/rooms/Escapes.svg: links to ../../../secret.png: ",
        "art/rooms/Reaches.svg: include '../../outside.svg' is not a file under art/",
        "assets/sprites/Unbaked.json: field 'svg': no baked picture of art/rooms/Unbaked.svg",
        "assets/sprites/Away.json: field 'svg': art not read: ",
        "assets/sprites/Stale.json: field 'svg': the baked picture ",
        "assets/sprites/Framed.json: field 'svg': the baked picture ",
        "assets/sprites/Wide.json: field 'size': art/rooms/Wide.svg is baked at 16x4, larger than "
        "the size drawn, 8x4",
        "assets/sprites/Narrow.json: field 'size': art/rooms/Narrow.svg is baked at 4x4, smaller "
        "than the size drawn, 8x4: it would be scaled up",
        "assets/sprites/Moon.jpg.json: field 'size': art/rooms/Moon.jpg.svg is baked at 16x4, "
        "larger than the size drawn, 8x4"};
    for (const char* part : expected)
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    EXPECT_NE(r.out.find(older), std::string::npos) << r.out;
    // Fine and Night are the controls, a PNG and a JPEG that are fresh and the right size, so
    // neither name may appear anywhere in the output.
    EXPECT_EQ(r.out.find("Fine"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Night"), std::string::npos) << r.out;
    std::size_t lines = 0;
    for (char c : r.out) lines += c == '\n';
    // One line for each expected entry and none besides, so a single fault must not be reported
    // twice, for example once for the source and again for the sprite.
    EXPECT_EQ(lines, std::size(expected)) << r.out;
}

// Runs the game program itself, for two frames and without a window, so the test ends by itself.
// No content folder is passed, so the program has to find the Demo scene on its own. An unknown
// scene must end in exit code 1, not in an empty run that counts as success.
TEST(Keyhole, LoadsASceneFromItsFileWhenNoBuilderHasTheName) {
    ProgramRun ok = RunProgram("keyhole", {"--headless", "--frames", "2", "--scene", "Demo"});
    EXPECT_EQ(ok.exitCode, 0);
    ProgramRun missing =
        RunProgram("keyhole", {"--headless", "--frames", "2", "--scene", "NoSuchScene"});
    EXPECT_EQ(missing.exitCode, 1);
}

}  // namespace
