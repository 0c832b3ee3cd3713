// key_events_test.cpp --
//
//	Keys typed into the host's graphics window: the host hands them to the
//	key callback (and, as window messages, to the picking callback), and
//	they arrive in the Tk window the script named.

#include "picking_fixture.h"

namespace {

using veltcl_test::PickingTest;

constexpr int kKeyDown = 0x100;
constexpr int kKeyUp = 0x101;
constexpr int kChar = 0x102;

class KeyEventsTest : public PickingTest {
protected:
    void SetUp() override
    {
        PickingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        evalOk("entry .e; entry .other; pack .e .other; update\n"
               "bind .e <KeyRelease> {lappend ::released %K}\n"
               "bind .e <<GraphicsKeyChar>> {lappend ::unmapped %d}\n"
               "focus -force .other; update\n"
               "vel_graph_keycb [winfo id .e]");
        ASSERT_NE(host.keyProc, nullptr);
    }

    void key(int message, uint64_t wParam)
    {
        KeyEvent event{};
        event.message = message;
        event.wParam = wParam;
        host.keyProc(&event);
    }

    void type(const std::string &text)
    {
        for (char c : text) {
            key(kKeyDown, static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c))));
            key(kChar, static_cast<unsigned char>(c));
            key(kKeyUp, static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
};

TEST_F(KeyEventsTest, TypedKeysArriveInTheNamedEntry)
{
    type("Hello, world 42!");
    EXPECT_EQ(evalOk(".e get"), "Hello, world 42!");
    EXPECT_EQ(evalOk(".other get"), "");
    EXPECT_EQ(evalOk("focus"), ".e");

    // Editing keys come as key messages; their control characters are
    // dropped, so nothing arrives twice.
    key(kKeyDown, 0x08);   // BackSpace
    key(kChar, 0x08);
    key(kKeyUp, 0x08);
    key(kKeyDown, 0x24);   // Home
    key(kKeyDown, 0x2E);   // Delete
    EXPECT_EQ(evalOk(".e get"), "ello, world 42");
    EXPECT_EQ(evalOk("lrange $::released 0 1"), "h e");
    EXPECT_EQ(evalOk("lindex $::released end"), "BackSpace");

    // Other messages are ignored.
    key(0x200, 0x41);
    key(kKeyDown, 0x41);
    EXPECT_EQ(evalOk(".e get"), "ello, world 42");
}

TEST_F(KeyEventsTest, CharactersOutsideTheKeymapComeAsVirtualEvents)
{
    key(kChar, 0x4E2D);
    EXPECT_EQ(var("unmapped"), "\xE4\xB8\xAD");
    EXPECT_EQ(evalOk(".e get"), "");
}

TEST_F(KeyEventsTest, WindowMessagesOfPickReportsGoToTheMainWindow)
{
    evalOk("vel_pick_entity 1 2 3 4 5 6 7 pk; focus -force .e; update");
    PickEvent event{};
    event.EventType = 3;
    event.message = kChar;
    event.wParam = 'x';
    report(event);
    event.EventType = 4;
    event.wParam = 'y';
    report(event);
    // The focus was inside ".", so it stays on the entry.
    EXPECT_EQ(evalOk(".e get"), "xy");
    EXPECT_EQ(var("pk(EventType)"), "4");
}

TEST_F(KeyEventsTest, UnknownWindowIgnoresKeys)
{
    evalOk("vel_graph_keycb 0");
    type("abc");
    evalOk("vel_graph_keycb nothex");
    type("abc");
    EXPECT_EQ(evalOk(".e get"), "");
    EXPECT_EQ(evalOk(".other get"), "");
}

} // namespace
