// The live link to a sync-tracker editor, against a scripted editor on a
// local socket (127.0.0.1 only).
#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"
#include "dev/sync/SyncLink.h"
#include "dev/sync/SyncProtocol.h"
#include "dev/TimelineFile.h"
#include "time/TimelineParser.h"
#include "time/Timer.h"
#include "time/TrackContainer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Stands in for real time in milliseconds: tests move it by hand, so a quiet period or a second of
// playing costs no waiting. It is shared by every test in the file, which is why SetUp resets it.
uint32_t fakeNow = 0;
uint32_t fakeTicks() { return fakeNow; }

std::vector<uint8_t> bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> out;
    for (int b : list) out.push_back(static_cast<uint8_t>(b));
    return out;
}

// Builds a 14-byte message: command 0, then track, row and the float's bit pattern as big-endian
// words, then the key type. The memcpy takes the bits without converting the number, so 1.5f goes
// out as 3F C0 00 00.
std::vector<uint8_t> setKey(uint32_t track, uint32_t row, float value, uint8_t type) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::vector<uint8_t> out{0};
    // The shift is signed because the loop ends when it drops from 0 to -8; an unsigned one would
    // wrap round and go on.
    for (uint32_t word : {track, row, bits})
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(word >> shift));
    out.push_back(type);
    return out;
}

// Only a deletion (command 1) carries a track and is 9 bytes long. For the row command 3 the track
// argument is ignored and 5 bytes go out: row 300 ends in 1, 44, as 256 + 44.
std::vector<uint8_t> rowMessage(uint8_t command, uint32_t track, uint32_t row) {
    std::vector<uint8_t> out{command};
    if (command == 1)
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(track >> shift));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(row >> shift));
    return out;
}

// The editor's side: listens on 127.0.0.1, answers the greeting from a
// thread (the demo waits for it), then is driven by the test.
class ScriptedEditor {
public:
    // The port is open as soon as the fixture exists, so a demo's connection can queue there
    // before the thread has called accept.
    ScriptedEditor() { listenOn(0); }
    ~ScriptedEditor() {
        // The thread uses both sockets, so it is joined before they close. Destroying a
        // std::thread that is still joinable would also end the whole test program.
        if (answering.joinable()) answering.join();
        if (client >= 0) close(client);
        if (listener >= 0) close(listener);
    }

    // Port 0 takes a free port.
    void listenOn(uint16_t wanted) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        // Lets a later listenOn take the same port again at once, although connections of the
        // editor that quit may still linger on it in the kernel.
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(wanted);
        socklen_t length = sizeof address;
        bind(listener, reinterpret_cast<sockaddr*>(&address), length);
        listen(listener, 1);
        // With port 0 the kernel picks the number during bind, so it has to be read back; the
        // tests pass this port to connect.
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    // The editor quits: its connection and its port close.
    void quit() {
        hangUp();
        close(listener);
        // Marks the socket as gone, so the destructor does not close a descriptor number that may
        // belong to something else by then.
        listener = -1;
    }

    // Call it before connect or relink, which wait for the answer on the test's own thread, and
    // call joinGreeting after them. Until that join the thread owns client and greeting, and a
    // second call would assign over a running std::thread, which terminates the program. The
    // answer is captured by copy because the caller's string may be gone before the thread sends
    // it.
    void answerGreeting(const std::string& answer = "hello, demo!") {
        // The thread overwrites client, so a connection from an earlier link has to be closed
        // first or its descriptor would be lost.
        if (client >= 0) hangUp();
        answering = std::thread([this, answer] {
            client = accept(listener, nullptr, nullptr);
            // Each message leaves at once, as an editor's edits do.
            const int on = 1;
            setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            // Exactly the length of the client's greeting: whatever the demo sends right behind it
            // stays in the socket for trackRequests.
            greeting = asText(read(19));
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        });
    }
    // Joining also makes what the thread wrote to client and greeting visible to the test thread.
    void joinGreeting() { answering.join(); }

    // What arrives within a second, at most count bytes.
    std::vector<uint8_t> read(size_t count) {
        std::vector<uint8_t> data;
        // The second starts anew after each chunk, so a slow sender is waited for as long as it
        // keeps sending. A short result means silence, an error or a closed connection, and
        // callers check the size.
        while (data.size() < count && waitForData(1000)) {
            uint8_t chunk[256];
            // Never asks for more than is still wanted, so the start of the next message is left
            // for the next read.
            const ssize_t got = recv(client, chunk, std::min(sizeof chunk, count - data.size()), 0);
            if (got <= 0) break;
            data.insert(data.end(), chunk, chunk + got);
        }
        return data;
    }
    bool waitForData(int timeoutMs) const {
        pollfd entry{client, POLLIN, 0};
        // A hang-up makes poll return a positive count too, so true means that recv will not
        // block, not that there are bytes. A negative client is ignored by poll and simply times
        // out.
        return poll(&entry, 1, timeoutMs) > 0;
    }

    // Reads requests of the form command 2, big-endian name length, name. Anything else, or a
    // second of silence, ends the list early, so a missing request shows as too few names.
    std::vector<std::string> trackRequests(size_t count) {
        std::vector<std::string> names;
        for (size_t i = 0; i < count; ++i) {
            const std::vector<uint8_t> head = read(5);
            if (head.size() != 5 || head[0] != 2) break;
            // The first byte is widened to unsigned before the shift by 24, since a promoted int
            // could have its sign bit hit; the lower bytes cannot reach it.
            const uint32_t length = static_cast<uint32_t>(head[1]) << 24 | head[2] << 16 | head[3] << 8 | head[4];
            names.push_back(asText(read(length)));
        }
        return names;
    }

    // MSG_NOSIGNAL turns a write to a connection the demo has closed into an error return; without
    // it SIGPIPE would kill the test program. The leading colons are needed because this member
    // hides the socket call.
    void send(const std::vector<uint8_t>& data) { ::send(client, data.data(), data.size(), MSG_NOSIGNAL); }
    void hangUp() {
        close(client);
        // Both the destructor and answerGreeting close client when it is not negative, so this
        // keeps them from closing it a second time.
        client = -1;
    }

    static std::string asText(const std::vector<uint8_t>& data) { return std::string(data.begin(), data.end()); }

    int listener = -1;
    int client = -1;
    uint16_t port = 0;
    std::string greeting;
    std::thread answering;
};

// Two instances as the track stage builds them, with the timeline's keys.
std::unique_ptr<TrackContainer> demoTracks() {
    auto tracks = std::make_unique<TrackContainer>();
    TimelineParser parser;
    // The order here fixes the track numbers used in all messages below: 0 is glow:radius with one
    // key of value 1, 1 is glow:strength without keys, 2 is logo:alpha with one key of value 0.5.
    EXPECT_TRUE(parser.parse("instance glow priority 0\n  start 0 screen\n  stop 100\n  track radius\n    0 linear 1\n"
                             "  track strength\ninstance logo priority 1\n  track alpha\n    0 hold 0.5\n",
                             *tracks));
    return tracks;
}

class SyncLinkTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before the clock is initialised, so that each test starts from the same tick
        // whatever the previous one left behind.
        fakeNow = 1000;
        clock.setTickSource(fakeTicks);
        clock.init();
    }

    // Connects and takes the three track requests.
    void connectEditor(SyncLink& link) {
        // The order matters: the editor has to be answering before connect waits for it, and the
        // thread has to be done before this one reads from the same socket. Reading the requests
        // also clears them away, so that later reads find only row reports.
        editor.answerGreeting();
        ASSERT_TRUE(link.connect("127.0.0.1", editor.port));
        editor.joinGreeting();
        ASSERT_EQ(editor.trackRequests(3).size(), 3u);
    }

    // Connects; the editor holds no keys.
    void link() {
        // Afterwards the link regards the editor's starting document as known and empty, so every
        // key a test sends from here on counts as an edit.
        connectEditor(sync);
        quietFrame(sync);
    }

    // A frame after the editor has been quiet long enough to have sent all it
    // holds: what it sends after that are edits.
    static void quietFrame(SyncLink& link) {
        // The quiet time is measured on the fake ticks, so one jump and one update end the linking
        // phase. The jump moves the clock's time source as well.
        fakeNow += SyncLink::linkQuietMs;
        link.update();
    }

    // Lets the link read what the editor sent (the bytes are on the loopback
    // at once, but give the kernel a moment).
    void deliver(const std::vector<uint8_t>& data) {
        // Works on the fixture's own sync only. Tests that build another SyncLink send, sleep and
        // update it by hand.
        editor.send(data);
        // Real time for the kernel; fakeNow stands still, so neither the clock nor the link's
        // quiet period moves on.
        usleep(20000);
        sync.update();
    }

    // Tries to link again at nowMs and on, one interval apart: a try waits
    // only briefly for the greeting, which a loaded machine may not answer
    // in time.
    void relinkUntilLinked(uint32_t nowMs) {
        // Each try passes a time one interval later than the last, since a try made sooner would
        // be skipped. The limit of ten makes a link that does not come back fail the assertion
        // below.
        for (int tries = 0; tries < 10 && !sync.isConnected(); ++tries) {
            editor.answerGreeting();
            sync.relink(nowMs + static_cast<uint32_t>(tries) * SyncLink::relinkIntervalMs);
            editor.joinGreeting();
        }
        ASSERT_TRUE(sync.isConnected());
    }

    // Reads the container that the link edits, so the result shows the state after the latest
    // update. Copy it to compare states across updates.
    const std::vector<InterpolateKeyframe>& keys(const char* instance, const char* track) {
        return tracks->getTrackSet(instance)->getTrack(track)->getKeyframes();
    }

    ScriptedEditor editor;
    std::unique_ptr<TrackContainer> tracks = demoTracks();
    // Twenty rows a second, 50 ms a row: row 100 is 5000 ms and row 300 is 15000 ms.
    Timer clock{20};
    int saves = 0;
    // What the last save was given for glow:radius.
    std::vector<InterpolateKeyframe> savedBase;
    std::vector<InterpolateKeyframe> savedTheirs;
    // Declared last on purpose: the link works on tracks and clock and its callback writes to the
    // save fields, so all of them have to exist before it and outlive it. The callback copies the
    // keyframes out because the tests look at them after the save is over, and returns true to
    // report the save as done.
    SyncLink sync{*tracks, clock, [this](SyncLink::EditorSave& keys) {
                      ++saves;
                      savedBase = keys.base.getTrackSet("glow")->getTrack("radius")->getKeyframes();
                      savedTheirs = keys.theirs.getTrackSet("glow")->getTrack("radius")->getKeyframes();
                      return true;
                  }};
};

TEST_F(SyncLinkTest, GreetsAndRequestsEveryValueTrackByInstanceAndName) {
    CaptureLog out;
    editor.answerGreeting();
    ASSERT_TRUE(sync.connect("127.0.0.1", editor.port));
    editor.joinGreeting();
    EXPECT_EQ(editor.greeting, "hello, synctracker!");
    // The order is part of what is checked: key messages name a track only by its position in this
    // list.
    const std::vector<std::string> expected = {"glow:radius", "glow:strength", "logo:alpha"};
    EXPECT_EQ(editor.trackRequests(3), expected);
    EXPECT_EQ(sync.getTrackNames(), expected);
    EXPECT_TRUE(sync.isConnected());
    EXPECT_NE(out.text().find("Sync: linked to the editor at 127.0.0.1:"), std::string::npos);
}

// The editor linked without the timeline's document shows every track
// empty: what is typed there adds to the timeline's keys.
TEST_F(SyncLinkTest, KeysTypedInTheEditorAddToTheTracksKeysAndMapTheirTypes) {
    link();
    TrackInterpolate* radius = tracks->getTrackSet("glow")->getTrack("radius");
    // Covers all four editor types: 0 gives Hold, 1 and 2 give Linear, 3 gives Quadratic.
    std::vector<uint8_t> burst = setKey(0, 10, 2.5f, 1);
    for (const auto& more : {setKey(0, 20, 4.5f, 0), setKey(0, 30, 1.0f, 2), setKey(1, 5, -1.0f, 3)})
        burst.insert(burst.end(), more.begin(), more.end());
    // The last message arrives in two parts.
    deliver(std::vector<uint8_t>(burst.begin(), burst.end() - 6));
    // The cut leaves 8 of the last message's 14 bytes: the command, the track and three bytes of
    // the row. Nothing of it may be applied yet, while the three whole keys before it may.
    EXPECT_EQ(keys("glow", "strength").size(), 0u) << "a truncated message waits for the rest";
    deliver(std::vector<uint8_t>(burst.end() - 6, burst.end()));

    ASSERT_EQ(keys("glow", "radius").size(), 4u) << "the timeline's key at row 0 stays";
    EXPECT_EQ(keys("glow", "radius")[0].row, 0u);
    EXPECT_EQ(keys("glow", "radius")[1].row, 10u);
    EXPECT_EQ(keys("glow", "radius")[1].interpolation, Linear);
    EXPECT_EQ(keys("glow", "radius")[2].interpolation, Hold);
    EXPECT_EQ(keys("glow", "radius")[3].interpolation, Linear) << "smooth is nearest to linear";
    ASSERT_EQ(keys("glow", "strength").size(), 1u);
    EXPECT_EQ(keys("glow", "strength")[0].interpolation, Quadratic);
    EXPECT_EQ(keys("glow", "strength")[0].value, -1.0f);
    // At 20 rows a second 750 ms is row 15, halfway along the linear stretch from 2.5 at row 10 to
    // 4.5 at row 20, so 3.5.
    EXPECT_FLOAT_EQ(radius->getValue(750), 3.5f) << "the next frame samples the new keys";
    EXPECT_EQ(keys("logo", "alpha").size(), 1u) << "a track the editor sent nothing for keeps its keys";

    deliver(rowMessage(1, 0, 20));
    // Row 21 holds no key, so this deletion changes nothing: of rows 0, 10, 20 and 30 only 20
    // goes.
    deliver(rowMessage(1, 0, 21));
    ASSERT_EQ(keys("glow", "radius").size(), 3u);
    EXPECT_EQ(keys("glow", "radius")[2].row, 30u);
    // Keys are changed inside the existing track object, so pointers taken before an edit, like
    // radius here, stay valid.
    EXPECT_EQ(tracks->getTrackSet("glow")->getTrack("radius"), radius);
}

// The editor sends the keys of the exported document when it links: they are
// what it started from. Those it later changes take their type's kind; those
// it leaves keep the timeline's kind and exact value.
TEST_F(SyncLinkTest, KeysTheEditorSendsBackUnchangedKeepTheTimelinesKeyframe) {
    // EaseOut and EaseIn are kinds that no editor type maps to, and the first value has more
    // digits than the exported text gives back. Both would be lost if keys that come back
    // unchanged were written over the timeline's.
    tracks->getTrackSet("glow")->getTrack("radius")->replaceKeyframes(
        std::vector<InterpolateKeyframe>{{0, 0.123456789f, EaseOut}, {10, 2.0f, EaseIn}, {20, 1.0f, Hold}});
    connectEditor(sync);
    std::vector<uint8_t> exported = setKey(0, 0, 0.123457f, 1);
    for (const auto& more : {setKey(0, 10, 2.0f, 3), setKey(0, 20, 1.0f, 0)})
        exported.insert(exported.end(), more.begin(), more.end());
    CaptureLog out;
    deliver(exported);
    quietFrame(sync);
    // The editor's 0.123457 against the timeline's 0.123456789 counts as the same key, as do types
    // 1 and 3 against EaseOut and EaseIn; otherwise every export would be reported as a stale
    // document.
    EXPECT_EQ(out.text(), "") << "the editor holds the timeline's keys";
    // Row 10 comes again with the same value but type 2 in place of 3, which is enough to make it
    // an edit. Row 30 is new and has no timeline kind to keep.
    std::vector<uint8_t> edits = setKey(0, 10, 2.0f, 2);
    const std::vector<uint8_t> added = setKey(0, 30, 4.0f, 3);
    edits.insert(edits.end(), added.begin(), added.end());
    deliver(edits);
    ASSERT_EQ(keys("glow", "radius").size(), 4u);
    EXPECT_EQ(keys("glow", "radius")[0].interpolation, EaseOut);
    EXPECT_EQ(keys("glow", "radius")[0].value, 0.123456789f);
    EXPECT_EQ(keys("glow", "radius")[1].interpolation, Linear) << "its type changed in the editor";
    EXPECT_EQ(keys("glow", "radius")[2].interpolation, Hold);
    EXPECT_EQ(keys("glow", "radius")[3].interpolation, Quadratic);
}

// An editor restarted on an old document sends its stale keys: they are
// named, change nothing, and only what is changed afterwards is saved.
TEST_F(SyncLinkTest, KeysTheEditorHoldsWhenItLinksAreTheBaseAndTheirDifferencesAreNamed) {
    connectEditor(sync);
    // Radius has 5 at row 0 where the timeline has 1, so it differs. Alpha matches, and strength
    // is empty on both sides, so only one track may be named below.
    std::vector<uint8_t> stale = setKey(0, 0, 5.0f, 1);
    const std::vector<uint8_t> alpha = setKey(2, 0, 0.5f, 0);
    stale.insert(stale.end(), alpha.begin(), alpha.end());
    CaptureLog out;
    deliver(stale);
    // The comparison waits for the quiet period, because until then more keys could still arrive
    // and change the result.
    EXPECT_EQ(out.text(), "");
    quietFrame(sync);
    EXPECT_EQ(out.text(), "Sync: the editor's keys differ from the timeline's in 1 track (glow:radius): its document "
                          "is older or newer than the timeline; the demo plays the timeline's keys, and a save writes "
                          "only what is changed in the editor from now on\n");
    ASSERT_EQ(keys("glow", "radius").size(), 1u);
    EXPECT_EQ(keys("glow", "radius")[0].value, 1.0f) << "the stale key does not play";
    std::vector<uint8_t> edit = setKey(0, 40, 3.0f, 0);
    edit.push_back(5);
    deliver(edit);
    // The timeline's key at row 0, still with value 1, and the new one at row 40.
    EXPECT_EQ(keys("glow", "radius").size(), 2u);
    ASSERT_EQ(saves, 1);
    ASSERT_EQ(savedBase.size(), 1u);
    EXPECT_EQ(savedBase[0].value, 5.0f) << "the save is given what the editor started from";
    // The editor's side of the save has its own key at row 0 and the new one at row 40. With base
    // and theirs agreeing on row 0, a save can tell that only row 40 was changed.
    ASSERT_EQ(savedTheirs.size(), 2u);
    // A second save without edits in between: its base is what the first save was given as theirs,
    // so the key at row 40 no longer counts as new.
    deliver(bytes({5}));
    ASSERT_EQ(savedBase.size(), 2u) << "after a save, what the editor held then";
}

// A real editor answers a few hundred track requests over several turns of
// its event loop, with frames in between that bring nothing: all of it is
// what the editor holds, none of it an edit.
TEST_F(SyncLinkTest, AnAnswerSentOverSeveralTurnsIsAllTheBase) {
    connectEditor(sync);
    CaptureLog out;
    deliver(setKey(0, 0, 1.0f, 1));
    for (int frame = 0; frame < 5; ++frame) {
        // Five steps of a tenth come to half the quiet period, so the key sent after them still
        // belongs to the editor's starting document.
        fakeNow += SyncLink::linkQuietMs / 10;
        sync.update();
    }
    deliver(setKey(2, 0, 0.5f, 0));
    quietFrame(sync);
    EXPECT_EQ(out.text(), "") << "the editor holds the timeline's keys";
    EXPECT_TRUE(sync.unsavedTracks().empty());
    const SyncLink::EditorSave held = sync.heldKeys();
    EXPECT_EQ(held.base.getTrackSet("logo")->getTrack("alpha")->getKeyframes().size(), 1u);

    deliver(setKey(2, 10, 1.0f, 0));
    EXPECT_EQ(keys("logo", "alpha").size(), 2u) << "an edit after linking plays at once";
    // Radius is not listed: its key came while linking and is part of the base, so there is
    // nothing of it to save.
    EXPECT_EQ(sync.unsavedTracks(), std::vector<std::string>{"logo:alpha"});
    EXPECT_TRUE(sync.refusedTracks().empty());
}

// A track a save refused stays unsaved, and is named as refused.
TEST_F(SyncLinkTest, ATrackASaveRefusedStaysUnsavedAndIsNamed) {
    // The callback returns true and still names a track in refused: the save as a whole went
    // through, but not for that track.
    SyncLink refusing(*tracks, clock, [](SyncLink::EditorSave& keys) {
        keys.refused.push_back("glow:radius");
        return true;
    });
    connectEditor(refusing);
    quietFrame(refusing);
    std::vector<uint8_t> edits = setKey(0, 5, 2.0f, 1);
    const std::vector<uint8_t> alpha = setKey(2, 5, 1.0f, 0);
    edits.insert(edits.end(), alpha.begin(), alpha.end());
    // Not deliver, which would update the fixture's sync; the editor is connected to refusing
    // here.
    editor.send(edits);
    usleep(20000);
    refusing.update();
    const std::vector<std::string> both = {"glow:radius", "logo:alpha"};
    EXPECT_EQ(refusing.unsavedTracks(), both);
    // Runs the same save callback from the demo's side, without a save command from the editor.
    ASSERT_TRUE(refusing.saveNow());
    EXPECT_EQ(refusing.unsavedTracks(), std::vector<std::string>{"glow:radius"});
    EXPECT_EQ(refusing.refusedTracks(), std::vector<std::string>{"glow:radius"});
}

TEST_F(SyncLinkTest, AnEditorWithoutTheDocumentIsToldHowToOpenIt) {
    connectEditor(sync);
    CaptureLog out;
    usleep(20000);
    // Real time has passed but no fake time, so the link's quiet period has not begun to run out
    // and it must stay silent.
    sync.update();
    EXPECT_EQ(out.text(), "") << "an editor may take a while to answer";
    quietFrame(sync);
    EXPECT_NE(out.text().find("Sync: the editor holds no keys, so it has not opened the timeline's document: open the "
                              "one tools/dev.sh --sync exported (build/editor/timeline.rocket, File > Open)"),
              std::string::npos)
        << out.text();
}

TEST_F(SyncLinkTest, FollowsTheEditorsRowAndPauseAndReportsItsOwnRow) {
    link();
    sync.update();
    // Taking this first report off the socket lets the checks below see only what later rows
    // cause.
    EXPECT_EQ(editor.read(5), bytes({3, 0, 0, 0, 0})) << "the row the demo stands on when linked";
    deliver(bytes({4, 1}));
    deliver(rowMessage(3, 0, 300));
    EXPECT_TRUE(clock.isPaused());
    // 300 rows of 50 ms each.
    EXPECT_EQ(clock.getTime(), 15000u);
    EXPECT_FALSE(editor.waitForData(100)) << "the editor's row is not echoed";

    deliver(bytes({4, 0}));
    EXPECT_FALSE(clock.isPaused());
    fakeNow += 1000;
    sync.update();
    // One second adds 20 rows to 300; 320 is 1 * 256 + 64.
    EXPECT_EQ(editor.read(5), bytes({3, 0, 0, 1, 64})) << "row 320 while playing";
    sync.update();
    EXPECT_FALSE(editor.waitForData(100)) << "only a new row is reported";

    deliver(bytes({4, 1}));
    EXPECT_TRUE(clock.isPaused());
    // The ticks go on while the clock is paused, so an unchanged row shows that the pause holds
    // the clock itself.
    fakeNow += 1000;
    sync.update();
    EXPECT_EQ(clock.getRow(), 320u);
}

TEST_F(SyncLinkTest, AnEditorRowIsTheRowTheClockReadsAtEveryRate) {
    // At 30 rows a second most rows do not start on a whole millisecond. Row 1 starts at 33.3 ms:
    // a seek to 33 ms gives 33 * 30 / 1000 = 0.99 and reads back as row 0, while 34 ms reads as
    // row 1. A seek that rounds down would show the row before the editor's.
    Timer thirty(30);
    thirty.setTickSource(fakeTicks);
    thirty.init();
    SyncLink odd(*tracks, thirty, nullptr);
    connectEditor(odd);
    for (uint32_t row : {1u, 2u, 29u, 31u, 1000u}) {
        editor.send(rowMessage(3, 0, row));
        usleep(20000);
        odd.update();
        EXPECT_EQ(thirty.getRow(), row);
    }
    // Clears away the row the link reported by itself, so that the wait below would notice an echo
    // of the five rows sent.
    editor.read(5);
    EXPECT_FALSE(editor.waitForData(100)) << "no row goes back to the editor";
}

// Past the stop the main loop would end the program; before the start there
// is nothing of the show. The demo's row goes back to the editor's cursor.
TEST_F(SyncLinkTest, TheEditorsRowStaysInTheShowsRange) {
    sync.setRange(1000, 5000);
    link();
    sync.update();
    editor.read(5);
    // The range of 1000 to 5000 ms is rows 20 to 100, both included: 101 and 19 are the first rows
    // outside and go to the nearer end. The two huge rows would overflow 32 bits when turned into
    // milliseconds, and must still land on row 100 rather than wrap round into the range.
    const struct {
        uint32_t editorRow;
        uint32_t demoRow;
        bool reported;
    } cases[] = {
        {50, 50, false}, {100, 100, false}, {101, 100, true}, {4000000000u, 100, true},
        {0xFFFFFFFF, 100, true}, {19, 20, true}, {0, 20, true}, {20, 20, false},
    };
    for (const auto& c : cases) {
        deliver(rowMessage(3, 0, c.editorRow));
        EXPECT_EQ(clock.getRow(), c.demoRow) << c.editorRow;
        // Row 100 lasts until 5050 ms, so the row alone would not show a clock that stands past
        // the stop.
        EXPECT_LE(clock.getTime(), 5000u) << c.editorRow;
        if (c.reported) {
            // The correction goes out even when the demo's row stays the same, as from 101 to
            // 4000000000, both shown as 100: it is the editor's cursor that has to move back.
            EXPECT_EQ(editor.read(5), sync_protocol::setRow(c.demoRow)) << c.editorRow;
        } else {
            EXPECT_FALSE(editor.waitForData(50)) << c.editorRow;
        }
    }
}

TEST_F(SyncLinkTest, KeysAfterTheShowsLastRowAreRefusedWithOneMessagePerTrack) {
    sync.setRange(0, 5000);
    link();
    CaptureLog out;
    // The stop at 5000 ms makes row 100 the last one. Radius gets three keys after it, the last of
    // them behind messages for strength, so the single message has to be remembered per track. The
    // key at row 5 of strength shows that a refusal does not shut out the track's later keys.
    std::vector<uint8_t> data = setKey(0, 100, 1.5f, 1);
    for (const auto& more : {setKey(0, 101, 2.0f, 1), setKey(0, 4000, 3.0f, 0), setKey(1, 0xFFFFFFFF, 1.0f, 1),
                             setKey(1, 5, -1.0f, 0), setKey(0, 200, 3.0f, 0)})
        data.insert(data.end(), more.begin(), more.end());
    deliver(data);
    EXPECT_TRUE(sync.isConnected());
    EXPECT_EQ(out.text(), "Sync: keys after row 100, where the show stops, are not taken on glow:radius\n"
                          "Sync: keys after row 100, where the show stops, are not taken on glow:strength\n");
    ASSERT_EQ(keys("glow", "radius").size(), 2u);
    EXPECT_EQ(keys("glow", "radius")[1].row, 100u) << "the last row itself takes keys";
    ASSERT_EQ(keys("glow", "strength").size(), 1u);
    EXPECT_EQ(keys("glow", "strength")[0].row, 5u);
}

// The same rule as an import: a value that is no finite number is not taken.
TEST_F(SyncLinkTest, KeysThatAreNotFiniteNumbersAreRefused) {
    link();
    CaptureLog out;
    std::vector<uint8_t> data = setKey(0, 4, std::numeric_limits<float>::quiet_NaN(), 1);
    const std::vector<uint8_t> infinite = setKey(1, 5, std::numeric_limits<float>::infinity(), 0);
    data.insert(data.end(), infinite.begin(), infinite.end());
    deliver(data);
    EXPECT_EQ(out.text(), "Sync: key at row 4 of glow:radius not taken, its value nan is not a finite number\n"
                          "Sync: key at row 5 of glow:strength not taken, its value inf is not a finite number\n");
    // Only the timeline's own key at row 0 is left on radius.
    EXPECT_EQ(keys("glow", "radius").size(), 1u);
    EXPECT_EQ(keys("glow", "strength").size(), 0u);
}

TEST_F(SyncLinkTest, SaveWritesTheTimelineText) {
    ScratchDirectory scratch;
    scratch.write("timeline.txt", "instance glow priority 4\n  start 0 screen\n  stop 100\n  track radius\n"
                                  "    0 linear 1\n");
    TimelineFile timeline((scratch / "timeline.txt").string());
    CaptureLog out;
    ASSERT_TRUE(timeline.start(*tracks, nullptr));
    // Connects the link to the real timeline file: the link supplies base and theirs, and the
    // file's save gets the refused list to fill and its result is handed back to the link.
    SyncLink saving(*tracks, clock, [&](SyncLink::EditorSave& keys) {
        return timeline.save(*tracks, keys.base, keys.theirs, keys.refused);
    });
    connectEditor(saving);
    quietFrame(saving);
    std::vector<uint8_t> edit = setKey(0, 8, 0.75f, 3);
    edit.push_back(5);
    editor.send(edit);
    usleep(20000);
    saving.update();
    // The whole text is compared, so the save has to leave the lines around the edit as they were
    // and add just the new key, with type 3 written as quadratic.
    EXPECT_EQ(ScratchDirectory::read(scratch / "timeline.txt"),
              "instance glow priority 4\n  start 0 screen\n  stop 100\n  track radius\n    0 linear 1\n"
              "    8 quadratic 0.75\n");
}

TEST_F(SyncLinkTest, ADroppedConnectionIsOneMessageAndTheTracksStay) {
    link();
    deliver(setKey(0, 4, 9.0f, 1));
    CaptureLog out;
    editor.hangUp();
    usleep(20000);
    sync.update();
    // A second frame after the hang-up: the exact text below fails if the message is repeated.
    sync.update();
    EXPECT_FALSE(sync.isConnected());
    EXPECT_EQ(out.text(), "Sync: the editor closed the connection; the link is closed, playing on with the tracks "
                          "as they are\n");
    EXPECT_EQ(keys("glow", "radius").size(), 2u);
    // Losing the connection does not save by itself; the unsaved key stays in the tracks only.
    EXPECT_EQ(saves, 0);
}

// The editor's last edits and a final save, sent just before it quits, come
// in the same read as the hang-up.
TEST_F(SyncLinkTest, TheLastMessagesBeforeAHangUpAreApplied) {
    link();
    sync.update();
    // Takes the demo's row report off the socket before the hang-up. Closing a TCP socket that
    // still has unread bytes resets the connection, and a reset can throw away the messages sent
    // last.
    editor.read(5);
    // One message of each kind, so the order counts: the key on strength, the deletion of radius's
    // only key, the pause, the row and the save all have to be handled before the link closes.
    std::vector<uint8_t> last = setKey(1, 6, 2.0f, 0);
    for (const auto& more : {rowMessage(1, 0, 0), bytes({4, 1}), rowMessage(3, 0, 40), bytes({5})})
        last.insert(last.end(), more.begin(), more.end());
    editor.send(last);
    CaptureLog out;
    editor.hangUp();
    usleep(20000);
    sync.update();
    EXPECT_FALSE(sync.isConnected());
    EXPECT_EQ(out.text(), "Sync: the editor closed the connection; the link is closed, playing on with the tracks "
                          "as they are\n");
    ASSERT_EQ(keys("glow", "strength").size(), 1u);
    EXPECT_EQ(keys("glow", "strength")[0].row, 6u);
    EXPECT_EQ(keys("glow", "radius").size(), 0u);
    EXPECT_TRUE(clock.isPaused());
    EXPECT_EQ(clock.getRow(), 40u);
    EXPECT_EQ(saves, 1);
}

TEST_F(SyncLinkTest, AConnectionDroppedInsideAMessageSaysSo) {
    link();
    CaptureLog out;
    std::vector<uint8_t> data = setKey(0, 4, 9.0f, 1);
    // These zeros begin another key message, the command and two bytes of the track, which the
    // hang-up then cuts off.
    for (int b : {0, 0, 0}) data.push_back(static_cast<uint8_t>(b));
    editor.send(data);
    editor.hangUp();
    usleep(20000);
    sync.update();
    EXPECT_FALSE(sync.isConnected());
    EXPECT_NE(out.text().find("the editor closed the connection in the middle of a message"), std::string::npos);
    ASSERT_EQ(keys("glow", "radius").size(), 2u);
    EXPECT_EQ(keys("glow", "radius")[1].row, 4u) << "the whole message before the cut is applied";
}

TEST_F(SyncLinkTest, AnUnknownCommandByteClosesTheLink) {
    link();
    CaptureLog out;
    std::vector<uint8_t> data = setKey(0, 4, 9.0f, 1);
    // An unknown command has an unknown length, so there is no telling where the next message
    // starts. The zeros after the 9 must not be read as the start of a key.
    for (int b : {9, 0, 0, 0}) data.push_back(static_cast<uint8_t>(b));
    deliver(data);
    EXPECT_FALSE(sync.isConnected());
    EXPECT_NE(out.text().find("Sync: the editor sent an unknown command byte 9; the link is closed"),
              std::string::npos);
    EXPECT_EQ(keys("glow", "radius").size(), 2u) << "what came before it is applied";
    // The main loop goes on calling update after the link is closed, so that has to be possible.
    sync.update();
}

TEST_F(SyncLinkTest, KeysForUnknownTracksOrOfUnknownTypesAreIgnored) {
    link();
    CaptureLog out;
    // Tracks 0 to 2 exist, so 3 is the first unknown number and 0xFFFFFFFF the largest. Each
    // message is well formed and is skipped whole, and the save at the end is only found if the
    // stream has kept in step.
    std::vector<uint8_t> data = setKey(3, 4, 9.0f, 1);
    for (const auto& more : {setKey(0xFFFFFFFF, 4, 9.0f, 1), setKey(0, 4, 9.0f, 7), rowMessage(1, 77, 1), bytes({5})})
        data.insert(data.end(), more.begin(), more.end());
    deliver(data);
    EXPECT_TRUE(sync.isConnected());
    EXPECT_EQ(out.text(), "Sync: key for unknown track 3 ignored\n"
                          "Sync: key for unknown track 4294967295 ignored\n"
                          "Sync: key of unknown type 7 on glow:radius ignored\n"
                          "Sync: deletion on unknown track 77 ignored\n");
    EXPECT_EQ(saves, 1) << "the messages after them are still followed";
    EXPECT_EQ(keys("glow", "radius")[0].value, 1.0f);
}

// The editor quits and is started again: the demo links again by itself,
// trying quietly every relinkIntervalMs, and takes the keys it sends.
TEST_F(SyncLinkTest, LinksAgainQuietlyWhenTheEditorComesBack) {
    link();
    editor.quit();
    usleep(20000);
    sync.update();
    ASSERT_FALSE(sync.isConnected());

    CaptureLog out;
    const uint32_t interval = SyncLink::relinkIntervalMs;
    // The call at 2 * interval + 1 comes only a millisecond after the one before it, so no further
    // try is due until 3 * interval.
    for (uint32_t now : {0u, interval, 2 * interval, 2 * interval + 1}) {
        sync.relink(now);
        sync.update();
    }
    EXPECT_FALSE(sync.isConnected());
    EXPECT_EQ(out.text(), "") << "a try that finds no editor says nothing";

    // The same port again: relink takes no address and goes back to the one given to connect.
    editor.listenOn(editor.port);
    sync.relink(3 * interval - 1);
    EXPECT_FALSE(sync.isConnected()) << "no try before the interval is over";
    relinkUntilLinked(3 * interval);
    // Track numbers mean something to the editor only after it has been asked for the names, and a
    // restarted editor knows none of them.
    EXPECT_EQ(editor.trackRequests(3).size(), 3u) << "every track is requested again";
    EXPECT_EQ(out.text(),
              "Sync: linked again to the editor at 127.0.0.1:" + std::to_string(editor.port) + ", 3 tracks\n");
    // What the editor sends first is what it holds; once nothing more comes,
    // what it sends are edits, added to the timeline's keys.
    deliver(setKey(2, 7, 0.25f, 0));
    quietFrame(sync);
    deliver(setKey(2, 9, 0.5f, 0));
    // Only row 9 is looked for. The key at row 7 came before the quiet frame and is part of what
    // the editor holds, not an edit.
    const std::vector<InterpolateKeyframe> alpha = keys("logo", "alpha");
    EXPECT_TRUE(std::any_of(alpha.begin(), alpha.end(), [](const InterpolateKeyframe& key) { return key.row == 9u; }))
        << "an edit after linking again is taken";
    // Long past the interval, so only the live connection can be what keeps the link from trying.
    sync.relink(10 * interval);
    EXPECT_EQ(editor.trackRequests(1).size(), 0u) << "a live link is left alone";
}

TEST_F(SyncLinkTest, ADemoStartedBeforeTheEditorLinksWhenItComesUp) {
    const uint16_t port = editor.port;
    // Closed by hand because listenOn below overwrites the descriptor. Until then nobody listens
    // on the port and connect fails, but the link keeps the address for relink.
    close(editor.listener);
    CaptureLog out;
    EXPECT_FALSE(sync.connect("127.0.0.1", port));
    editor.listenOn(port);
    sync.relink(5000);
    EXPECT_FALSE(sync.isConnected()) << "the first frame only starts the count";
    relinkUntilLinked(5000 + SyncLink::relinkIntervalMs);
    EXPECT_NE(out.text().find("Sync: linked again to the editor at 127.0.0.1:"), std::string::npos);
}

// A frame takes at most maxKeysPerFrame keys; a save waits until the keys
// sent before it are in.
TEST_F(SyncLinkTest, KeysAreCappedPerFrameAndTheRestComesNextFrame) {
    link();
    const int count = 1000;
    std::vector<uint8_t> burst;
    // Every key gets its own row, so the track's size counts the keys taken; keys on one row would
    // replace each other.
    for (int row = 0; row < count; ++row) {
        const auto key = setKey(1, static_cast<uint32_t>(row), static_cast<float>(row), 1);
        burst.insert(burst.end(), key.begin(), key.end());
    }
    burst.push_back(5);
    deliver(burst);
    EXPECT_EQ(keys("glow", "strength").size(), static_cast<size_t>(SyncLink::maxKeysPerFrame));
    EXPECT_EQ(saves, 0) << "the save comes after keys not taken yet";
    int frames = 1;
    // The bound of ten frames ends the loop if keys stop arriving, and the checks below then fail.
    while (keys("glow", "strength").size() < count && frames < 10) {
        sync.update();
        ++frames;
    }
    // The number of frames rounded up: with a cap of 300, say, 1299 / 300 gives 4, three full
    // frames and one for the last 100 keys.
    EXPECT_EQ(frames, (count + SyncLink::maxKeysPerFrame - 1) / SyncLink::maxKeysPerFrame);
    EXPECT_EQ(keys("glow", "strength").size(), static_cast<size_t>(count));
    EXPECT_EQ(saves, 1) << "once the keys before it are in";
    EXPECT_TRUE(sync.isConnected());
}

// Many saves and rows in one frame are one save and one seek, to the last row.
TEST_F(SyncLinkTest, SavesAndRowsOfAFrameAreDoneOnce) {
    link();
    std::vector<uint8_t> data;
    // Four save commands and the rows 40, 80 and 60. The last row wins, not the highest, and the
    // one save has to wait for the key at row 6, although the first save command came before it.
    for (const auto& part : {setKey(0, 3, 1.0f, 1), bytes({5}), rowMessage(3, 0, 40), setKey(0, 6, 2.0f, 1),
                             bytes({5, 5}), rowMessage(3, 0, 80), rowMessage(3, 0, 60), bytes({5})})
        data.insert(data.end(), part.begin(), part.end());
    // Taken before the second link connects, so the count below also shows that linking by itself
    // does not seek.
    const uint32_t seeks = clock.getSeekCount();
    size_t keysAtSave = 0;
    // A second link with its own callback, which notes how many keys the tracks hold at the moment
    // of the save. Connecting it makes the editor hang up on sync.
    SyncLink counting(*tracks, clock, [&](SyncLink::EditorSave&) {
        ++saves;
        keysAtSave = keys("glow", "radius").size();
        return true;
    });
    connectEditor(counting);
    quietFrame(counting);  // the editor holds no keys: what follows are its edits
    editor.send(data);
    usleep(20000);
    counting.update();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(keysAtSave, 3u) << "the save holds the timeline's key and every key of the frame";
    EXPECT_EQ(clock.getSeekCount(), seeks + 1);
    EXPECT_EQ(clock.getRow(), 60u);
}

// A hostile or broken editor: 64 Ki saves and 2 Ki rows in one write are a
// few frames' work, one save and one seek a frame at most.
TEST_F(SyncLinkTest, AFloodOfSavesAndRowsIsWorkedOffInAFewFrames) {
    link();
    // 65536 save bytes followed by 2048 row messages of 5 bytes, 75776 bytes in all.
    std::vector<uint8_t> flood(64 * 1024, 5);
    const uint32_t lastRow = 2048;
    for (uint32_t row = 1; row <= lastRow; ++row) {
        const auto message = rowMessage(3, 0, row);
        flood.insert(flood.end(), message.begin(), message.end());
    }
    // The socket may not hold it all at once: the editor writes from a thread.
    std::atomic<bool> sent = false;
    std::thread writer([&] {
        editor.send(flood);
        sent = true;
    });
    const uint32_t seeks = clock.getSeekCount();
    int frames = 0;
    int framesAfterSent = 0;
    while (clock.getRow() != lastRow && frames < 500) {
        // Read before the update, so a frame is counted only if every byte had been sent before it
        // began. Frames in which the writer was still at work say nothing about how fast the link
        // is.
        const bool allSent = sent;
        usleep(10000);
        sync.update();
        ++frames;
        framesAfterSent += allSent ? 1 : 0;
    }
    // The thread uses flood and sent, so it has to end before they go out of scope.
    writer.join();
    EXPECT_EQ(clock.getRow(), lastRow);
    EXPECT_LE(framesAfterSent, 3) << "once it is all sent, what is left is a frame or two of work";
    EXPECT_GE(saves, 1);
    // Saves and seeks are held against the number of frames, not the thousands of commands, since
    // how many frames the flood is spread over depends on the machine.
    EXPECT_LE(saves, frames);
    EXPECT_LE(clock.getSeekCount() - seeks, static_cast<uint32_t>(frames));
    EXPECT_TRUE(sync.isConnected());
}

// Keys still waiting when the editor hangs up are all taken: nothing more
// comes to wait for.
TEST_F(SyncLinkTest, KeysWaitingWhenTheEditorHangsUpAreAllTaken) {
    link();
    std::vector<uint8_t> burst;
    for (uint32_t row = 0; row < 600; ++row) {
        const auto key = setKey(1, row, 1.0f, 0);
        burst.insert(burst.end(), key.begin(), key.end());
    }
    burst.push_back(5);
    editor.send(burst);
    editor.hangUp();
    usleep(20000);
    // One update has to take all 600 keys and the save behind them: the cap per frame gives way
    // once the connection is closed.
    sync.update();
    EXPECT_FALSE(sync.isConnected());
    EXPECT_EQ(keys("glow", "strength").size(), 600u);
    EXPECT_EQ(saves, 1);
}

TEST_F(SyncLinkTest, ARefusedConnectionIsOneMessage) {
    const uint16_t closedPort = editor.port;
    close(editor.listener);
    // The port is closed now, and a fresh socket that listens nowhere gives the destructor a
    // descriptor of its own to close.
    editor.listener = socket(AF_INET, SOCK_STREAM, 0);
    CaptureLog out;
    EXPECT_FALSE(sync.connect("127.0.0.1", closedPort));
    // A frame after the failed connect must add nothing to the log, which the exact text below
    // checks.
    sync.update();
    EXPECT_FALSE(sync.isConnected());
    EXPECT_EQ(out.text(), "Sync: cannot connect to 127.0.0.1:" + std::to_string(closedPort) +
                              ": Connection refused; playing with the demo's own tracks\n");
}

TEST_F(SyncLinkTest, AWrongGreetingIsNoEditor) {
    CaptureLog out;
    // This has 12 characters, as many as the real greeting, so the link gets a full-length answer
    // and has to reject it by its content.
    editor.answerGreeting("hello, world");
    EXPECT_FALSE(sync.connect("127.0.0.1", editor.port));
    editor.joinGreeting();
    EXPECT_NE(out.text().find("no sync-tracker editor"), std::string::npos);
}

}  // namespace
