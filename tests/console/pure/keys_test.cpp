/*
 * Checks how terminal input bytes become keys. A large table of byte strings is fed to fresh
 * decoders whole, byte by byte and in two-part splits, and each way must give the same keys with
 * nothing left pending. Later tests drive the clock by hand: Feed takes the arrival time, Deadline
 * tells when pending bytes must be decided, and Expire decides them. Keys are appended to the
 * caller's vector, so expectations after several calls list everything typed so far. The last
 * tests need no decoder and check the functions that relate keys to the state of Shift, Ctrl and
 * Alt.
 */
#include "console/pure/keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace console {

// Readable keys in failure messages. File-local, so other test files may have their own.
static void PrintTo(const Key& key, std::ostream* os) {
  *os << (key.extended ? "Extended(" : "Char(") << key.code << ")";
}

namespace {

using namespace std::string_literals;

// Makes input readable in failure traces: an ESC, "[" and "A" come out as "ESC [A", and the UTF-8
// bytes of e acute as "\xC3 \xA9 ".
std::string Escaped(const std::string& bytes) {
  std::string s;
  // The unsigned type matters: where plain char is signed, 0xC3 would be negative, pass the test
  // for control bytes and index kHex below zero.
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      s += "ESC ";
    } else if (c < 0x20 || c >= 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      s += "\\x";
      // High four bits first, then the low four: 0xC3 gives index 12, which is C, then index 3.
      s += kHex[c >> 4];
      s += kHex[c & 15];
      // The space ends the hex number, so a digit or letter that follows is not read as part of
      // it.
      s += ' ';
    } else {
      s += static_cast<char>(c);
    }
  }
  return s;
}

// One read at time 0, with no call to Expire. It therefore suits only input that completes itself:
// a lone ESC at the end would leave a deadline and fail the check below. That check does not stop
// the test, so the keys are still returned and compared.
std::vector<Key> FeedWhole(const std::string& bytes, DecoderOptions options = {}) {
  KeyDecoder d(options);
  std::vector<Key> out;
  d.Feed(bytes, 0, out);
  EXPECT_EQ(d.Deadline(), -1) << "bytes left pending";
  return out;
}

// Each byte is a read of its own, so the decoder has to carry its state from call to call. The
// time stays 0 throughout, which keeps the escape delay out of the result.
std::vector<Key> FeedBytewise(const std::string& bytes, DecoderOptions options = {}) {
  KeyDecoder d(options);
  std::vector<Key> out;
  // The length is given explicitly because a single char has no terminator and may itself be NUL.
  // The view is good only for this pass of the loop.
  for (char c : bytes) d.Feed(std::string_view(&c, 1), 0, out);
  EXPECT_EQ(d.Deadline(), -1) << "bytes left pending";
  return out;
}

// Builds long inputs: Repeat("1;", 3) gives "1;1;1;", and a count of zero or less gives an empty
// string.
std::string Repeat(std::string_view text, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += text;
  return s;
}

// Fed in two reads, split after `first` bytes.
std::vector<Key> FeedSplit(const std::string& bytes, size_t first) {
  KeyDecoder d;
  std::vector<Key> out;
  // The split must not lie past the end, or substr throws. A split exactly at the end would make
  // the second read empty.
  d.Feed(std::string_view(bytes).substr(0, first), 0, out);
  d.Feed(std::string_view(bytes).substr(first), 0, out);
  EXPECT_EQ(d.Deadline(), -1) << "bytes left pending";
  return out;
}

using K = std::vector<Key>;
// The key for an ESC that stands alone, given when its delay runs out or another ESC follows. An
// ESC that begins a recognised sequence does not produce it.
constexpr Key kEsc = Char(27);

// One row of the table below: the input and the exact keys it must give, in order.
struct Case {
  const char* name;
  // A std::string rather than a C string, since the NUL entry would otherwise be empty. Some
  // entries are written as two adjacent literals because a hex escape takes in every hex digit
  // that follows: "\x1ba" would be one oversized escape, not ESC and the letter a.
  std::string bytes;
  // An empty list means that the bytes are consumed without giving a key.
  K keys;
};

// Every sequence the decoder knows, and what it must make of malformed or unknown ones.
const Case kCases[] = {
    // Plain bytes.
    {"letter", "a", {Char('a')}},
    {"tilde", "~", {Char('~')}},
    {"Enter", "\r", {Char(13)}},
    {"Tab", "\t", {Char(9)}},
    {"Ctrl-A", "\x01", {Char(1)}},
    {"Ctrl-J (LF)", "\n", {Char(10)}},
    {"DEL is Backspace", "\x7f", {Char(8)}},
    {"Ctrl-H is Backspace", "\x08", {Char(8)}},
    {"NUL dropped", "\0"s, {}},
    // Typed UTF-8.
    {"e acute", "\xC3\xA9", {Char(130)}},
    {"sharp s", "\xC3\x9F", {Char(0xE1)}},
    {"beta as sharp s", "\xCE\xB2", {Char(0xE1)}},
    {"light shade", "\xE2\x96\x91", {Char(0xB0)}},
    {"no-break space", "\xC2\xA0", {Char(0xFF)}},
    {"glyph of 0x0E refused", "\xE2\x99\xAB", {kUnplacedChar}},
    {"glyph of 0x01 refused", "\xE2\x98\xBA", {kUnplacedChar}},
    {"glyph of 0x7F refused", "\xE2\x8C\x82", {kUnplacedChar}},
    {"pilcrow, the glyph of the effect marker, refused", "\xC2\xB6", {kUnplacedChar}},
    {"no CP437 byte", "\xE2\x82\xAC" "a", {kUnplacedChar, Char('a')}},
    {"four-byte char refused", "\xF0\x9F\x98\x80", {kUnplacedChar}},
    {"invalid byte dropped", "\xFF" "a", {Char('a')}},
    {"broken sequence", "\xC3(", {Char('(')}},
    {"overlong", "\xC0\xAF" "b", {Char('b')}},
    {"surrogate", "\xED\xA0\x80" "c", {Char('c')}},
    // Function keys, xterm.
    {"F1 SS3", "\x1bOP", {Extended(59)}},
    {"F2 SS3", "\x1bOQ", {Extended(60)}},
    {"F3 SS3", "\x1bOR", {Extended(61)}},
    {"F4 SS3", "\x1bOS", {Extended(62)}},
    {"F1 CSI 11~", "\x1b[11~", {Extended(59)}},
    {"F2 CSI 12~", "\x1b[12~", {Extended(60)}},
    {"F3 CSI 13~", "\x1b[13~", {Extended(61)}},
    {"F4 CSI 14~", "\x1b[14~", {Extended(62)}},
    {"F5", "\x1b[15~", {Extended(63)}},
    {"F6", "\x1b[17~", {Extended(64)}},
    {"F7", "\x1b[18~", {Extended(65)}},
    {"F8", "\x1b[19~", {Extended(66)}},
    {"F9", "\x1b[20~", {Extended(67)}},
    {"F10", "\x1b[21~", {Extended(68)}},
    {"F11", "\x1b[23~", {Extended(133)}},
    {"F12", "\x1b[24~", {Extended(134)}},
    {"Shift-F1", "\x1b[1;2P", {Extended(84)}},
    {"Shift-F2", "\x1b[1;2Q", {Extended(85)}},
    {"Shift-F3", "\x1b[1;2R", {Extended(86)}},
    {"Ctrl-F4", "\x1b[1;5S", {Extended(97)}},
    {"Alt-F1", "\x1b[1;3P", {Extended(104)}},
    {"Shift-F5", "\x1b[15;2~", {Extended(88)}},
    {"Alt-F6", "\x1b[17;3~", {Extended(109)}},
    {"Ctrl-F10", "\x1b[21;5~", {Extended(103)}},
    {"Ctrl-Shift-F5 is Ctrl-F5", "\x1b[15;6~", {Extended(98)}},
    {"Shift-F11", "\x1b[23;2~", {Extended(135)}},
    {"Shift-F12", "\x1b[24;2~", {Extended(136)}},
    {"Ctrl-F11", "\x1b[23;5~", {Extended(137)}},
    {"Ctrl-F12", "\x1b[24;5~", {Extended(138)}},
    {"Alt-F11", "\x1b[23;3~", {Extended(139)}},
    {"Ctrl-Alt-F12 is Alt-F12", "\x1b[24;7~", {Extended(140)}},
    {"Meta-F1 is Alt-F1", "\x1b[1;9P", {Extended(104)}},
    // Cursor keys.
    {"Up", "\x1b[A", {Extended(72)}},
    {"Down", "\x1b[B", {Extended(80)}},
    {"Right", "\x1b[C", {Extended(77)}},
    {"Left", "\x1b[D", {Extended(75)}},
    {"Up SS3", "\x1bOA", {Extended(72)}},
    {"Down SS3", "\x1bOB", {Extended(80)}},
    {"Right SS3", "\x1bOC", {Extended(77)}},
    {"Left SS3", "\x1bOD", {Extended(75)}},
    {"Ctrl-Up", "\x1b[1;5A", {Extended(141)}},
    {"Ctrl-Down", "\x1b[1;5B", {Extended(145)}},
    {"Ctrl-Right", "\x1b[1;5C", {Extended(116)}},
    {"Ctrl-Left", "\x1b[1;5D", {Extended(115)}},
    {"Shift-Left is Left", "\x1b[1;2D", {Extended(75)}},
    {"Ctrl-Shift-Left is Ctrl-Left", "\x1b[1;6D", {Extended(115)}},
    {"Alt-Left", "\x1b[1;3D", {Extended(155)}},
    {"Ctrl-Alt-Up is Alt-Up", "\x1b[1;7A", {Extended(152)}},
    {"Home CSI H", "\x1b[H", {Extended(71)}},
    {"Home SS3 H", "\x1bOH", {Extended(71)}},
    {"Home CSI 1~", "\x1b[1~", {Extended(71)}},
    {"Home CSI 7~", "\x1b[7~", {Extended(71)}},
    {"End CSI F", "\x1b[F", {Extended(79)}},
    {"End SS3 F", "\x1bOF", {Extended(79)}},
    {"End CSI 4~", "\x1b[4~", {Extended(79)}},
    {"End CSI 8~", "\x1b[8~", {Extended(79)}},
    {"Ctrl-Home", "\x1b[1;5H", {Extended(119)}},
    {"Ctrl-End", "\x1b[1;5F", {Extended(117)}},
    {"Ctrl-Home ~", "\x1b[1;5~", {Extended(119)}},
    {"Ins", "\x1b[2~", {Extended(82)}},
    {"Del", "\x1b[3~", {Extended(83)}},
    {"PgUp", "\x1b[5~", {Extended(73)}},
    {"PgDn", "\x1b[6~", {Extended(81)}},
    {"Ctrl-PgUp", "\x1b[5;5~", {Extended(132)}},
    {"Ctrl-PgDn", "\x1b[6;5~", {Extended(118)}},
    {"Ctrl-Del", "\x1b[3;5~", {Extended(147)}},
    {"Shift-Ins is Ins", "\x1b[2;2~", {Extended(82)}},
    {"Shift-Tab", "\x1b[Z", {Extended(15)}},
    // Alt with a key: ESC first.
    {"Alt-a", "\x1b" "a", {Extended(30)}},
    {"Alt-A", "\x1b" "A", {Extended(30)}},
    {"Alt-Q", "\x1bq", {Extended(16)}},
    {"Alt-P", "\x1bp", {Extended(25)}},
    {"Alt-L", "\x1bl", {Extended(38)}},
    {"Alt-Z", "\x1bz", {Extended(44)}},
    {"Alt-M", "\x1bm", {Extended(50)}},
    {"Alt-digit is the digit", "\x1b" "1", {Char('1')}},
    {"Alt-Enter is Enter", "\x1b\r", {Char(13)}},
    {"Alt-Backspace is Backspace", "\x1b\x7f", {Char(8)}},
    {"Alt-e-acute is e-acute", "\x1b\xC3\xA9", {Char(130)}},
    {"ESC ESC then a key", "\x1b\x1b[A", {kEsc, Extended(72)}},
    // Linux console and rxvt.
    {"Linux F1", "\x1b[[A", {Extended(59)}},
    {"Linux F2", "\x1b[[B", {Extended(60)}},
    {"Linux F3", "\x1b[[C", {Extended(61)}},
    {"Linux F4", "\x1b[[D", {Extended(62)}},
    {"Linux F5", "\x1b[[E", {Extended(63)}},
    {"Shift-F3 25~", "\x1b[25~", {Extended(86)}},
    {"Shift-F4 26~", "\x1b[26~", {Extended(87)}},
    {"Shift-F5 28~", "\x1b[28~", {Extended(88)}},
    {"Shift-F6 29~", "\x1b[29~", {Extended(89)}},
    {"Shift-F7 31~", "\x1b[31~", {Extended(90)}},
    {"Shift-F8 32~", "\x1b[32~", {Extended(91)}},
    {"Shift-F9 33~", "\x1b[33~", {Extended(92)}},
    {"Shift-F10 34~", "\x1b[34~", {Extended(93)}},
    {"Ctrl-Shift-F3 25;5~ is Ctrl-F3", "\x1b[25;5~", {Extended(96)}},
    {"rxvt Ctrl-F1", "\x1b[11^", {Extended(94)}},
    {"rxvt Ctrl-PgUp", "\x1b[5^", {Extended(132)}},
    {"rxvt Shift-Up is Up", "\x1b[a", {Extended(72)}},
    {"rxvt Ctrl-Left", "\x1bOd", {Extended(115)}},
    {"keypad Enter", "\x1bOM", {Char(13)}},
    {"keypad 0", "\x1bOp", {Char('0')}},
    {"keypad +", "\x1bOk", {Char('+')}},
    // Unknown and malformed sequences are swallowed whole.
    {"unknown ~ code", "\x1b[99~" "x", {Char('x')}},
    {"unknown final", "\x1b[1;5X" "x", {Char('x')}},
    {"device attributes reply", "\x1b[?1;2c" "x", {Char('x')}},
    {"SGR mouse report", "\x1b[<0;10;20M" "x", {Char('x')}},
    {"X10 mouse report", "\x1b[M !!" "x", {Char('x')}},
    {"intermediate byte", "\x1b[2 q" "x", {Char('x')}},
    {"focus event", "\x1b[I" "x", {Char('x')}},
    {"unknown Linux final", "\x1b[[Z" "x", {Char('x')}},
    {"unknown SS3", "\x1bOE" "x", {Char('x')}},
    {"broken off by Enter", "\x1b[1;5\r", {Char(13)}},
    {"broken off by ESC", "\x1b[1;\x1b[B", {Extended(80)}},
    {"ESC [ with a control byte", "\x1b[\x01", {Char('['), Char(1)}},
    // A sequence of more than 64 bytes is dropped whole, however it would read; what ends it is as above.
    {"64 bytes is still a key", "\x1b[" + std::string(58, '0') + "1;5D", {Extended(115)}},
    {"65 bytes is dropped", "\x1b[" + std::string(59, '0') + "1;5D" "x", {Char('x')}},
    {"overlong, many fields", "\x1b[" + Repeat("1;", 40) + "1~" "x", {Char('x')}},
    {"overlong, intermediate", "\x1b[" + std::string(70, '1') + " q" "x", {Char('x')}},
    {"overlong, rxvt $", "\x1b[" + std::string(70, '1') + "$" "x", {Char('x')}},
    {"overlong SS3", "\x1bO" + std::string(70, '5') + "P" "x", {Char('x')}},
    {"overlong, broken off by Enter", "\x1b[" + std::string(70, '1') + "\r", {Char(13)}},
    {"overlong, broken off by a key", "\x1b[" + std::string(70, '1') + "\x1b[B", {Extended(80)}},
    {"overlong, broken off by UTF-8", "\x1b[" + std::string(70, '1') + "\xC3\xA9", {Char(130)}},
    {"overlong, stray after intermediate", "\x1b[" + std::string(70, '1') + " 5q", {Char('5'), Char('q')}},
    {"overlong SS3, stray", "\x1bO" + std::string(70, '5') + " x", {Char(' '), Char('x')}},
    // Pasted text is typed, without its markers.
    {"bracketed paste", "\x1b[200~hi\xC3\xA9\r\x1b[201~", {Char('h'), Char('i'), Char(130), Char(13)}},
    // Several keys at once.
    {"mixed", "ab\x1b[A\x1bOP\xC3\xA9\x1b[1;5D\r",
     {Char('a'), Char('b'), Extended(72), Extended(59), Char(130), Extended(115), Char(13)}},
};

// Where a read ends must not change the result. The seven bytes of Shift-F5, for example, are
// decoded eight times: whole, byte by byte and with six different splits. Every run has its own
// decoder, so no case can affect the next.
TEST(KeyDecoder, Table) {
  for (const Case& c : kCases) {
    // The pending-bytes checks sit inside the feed helpers, where a failure would not say which
    // entry it belongs to; the trace adds the name and the bytes.
    SCOPED_TRACE(testing::Message() << c.name << ": " << Escaped(c.bytes));
    EXPECT_EQ(FeedWhole(c.bytes), c.keys) << "fed whole";
    EXPECT_EQ(FeedBytewise(c.bytes), c.keys) << "fed byte by byte";
    // Splits at 0 and at the full size are left out, as they would repeat the whole feed with an
    // empty read added. Empty and one-byte inputs have no split at all.
    for (size_t first = 1; first < c.bytes.size(); ++first) {
      EXPECT_EQ(FeedSplit(c.bytes, first), c.keys) << "split after " << first << " bytes";
    }
  }
}

TEST(KeyDecoder, LoneEscWaitsForTheDelay) {
  KeyDecoder d;
  K out;
  // Minus one stands for no deadline: nothing is pending.
  EXPECT_EQ(d.Deadline(), -1);
  d.Feed("\x1b", 1000, out);
  EXPECT_TRUE(out.empty());
  // The default delay is 25 ms, so an ESC that arrived at 1000 is due at 1025.
  EXPECT_EQ(d.Deadline(), 1025);
  // One millisecond early, Expire must leave the ESC pending.
  d.Expire(1024, out);
  EXPECT_TRUE(out.empty());
  // The deadline itself already counts as expired.
  d.Expire(1025, out);
  EXPECT_EQ(out, K{kEsc});
  EXPECT_EQ(d.Deadline(), -1);
  // Nothing left: a later letter is just the letter.
  d.Feed("x", 2000, out);
  // The vector still holds the earlier ESC. The extra parentheses keep the macro from taking the
  // comma inside the braces as the start of another argument.
  EXPECT_EQ(out, (K{kEsc, Char('x')}));
}

TEST(KeyDecoder, EscDelayIsAnOption) {
  KeyDecoder d(DecoderOptions{.escDelayMs = 300});
  K out;
  d.Feed("\x1b", 50, out);
  // The option replaces the default delay: 50 + 300.
  EXPECT_EQ(d.Deadline(), 350);
}

// The letter comes 10 ms after the ESC, ahead of the deadline at 1025, so the two bytes make one
// key and no separate ESC is given.
TEST(KeyDecoder, EscThenLetterWithinTheDelayIsAlt) {
  KeyDecoder d;
  K out;
  d.Feed("\x1b", 1000, out);
  d.Feed("f", 1010, out);
  // The codes of the home row count up from 30 at a: s is 31, d is 32 and f is 33.
  EXPECT_EQ(out, K{Extended(33)});
  EXPECT_EQ(d.Deadline(), -1);
}

TEST(KeyDecoder, EscEscGivesTheFirstAtOnce) {
  KeyDecoder d;
  K out;
  d.Feed("\x1b", 1000, out);
  d.Feed("\x1b", 1010, out);
  // A second ESC settles the first without waiting for its deadline, and then starts a wait of its
  // own.
  EXPECT_EQ(out, K{kEsc});
  EXPECT_EQ(d.Deadline(), 1035);  // the second ESC waits from its own arrival
  d.Expire(1035, out);
  EXPECT_EQ(out, (K{kEsc, kEsc}));
}

// The deadline counts from the last byte; an unfinished sequence is settled without typing what was not typed.
TEST(KeyDecoder, UnfinishedSequencesAtTheDeadline) {
  // What is settled depends on how far the input got. After ESC alone, "[" or "O" can still be
  // read as Alt with that key: "[" has no Alt code and gives itself, while O has 24. Once
  // parameters or a mouse prefix have begun, the bytes are dropped. Each entry needs at least two
  // bytes, because the loop sends the first one separately.
  const struct {
    const char* name;
    std::string bytes;
    K keys;
  } kCases[] = {
      {"ESC [ is Alt-[, which is [", "\x1b[", {Char('[')}},
      {"ESC O is Alt-O", "\x1bO", {Extended(24)}},
      {"parameters dropped", "\x1b[1;5", {}},
      {"Linux prefix dropped", "\x1b[[", {}},
      {"SS3 parameters dropped", "\x1bO5", {}},
      {"overlong parameters dropped", "\x1b[" + std::string(100, '1'), {}},
      {"X10 mouse prefix dropped", "\x1b[M !", {}},
      {"partial UTF-8 dropped", "\xE2\x96", {}},
      {"key, then lone ESC", "a\x1b", {Char('a'), kEsc}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.name << ": " << Escaped(c.bytes));
    KeyDecoder d;
    K out;
    d.Feed(std::string_view(c.bytes).substr(0, 1), 1000, out);
    // The gap of 20 ms is within the delay, so the first byte is still pending if it was an ESC or
    // a UTF-8 lead byte.
    d.Feed(std::string_view(c.bytes).substr(1), 1020, out);
    // 1020 + 25, counted from the second read; counting from the first would give 1025.
    EXPECT_EQ(d.Deadline(), 1045);
    d.Expire(d.Deadline(), out);
    EXPECT_EQ(out, c.keys);
    EXPECT_EQ(d.Deadline(), -1);
    d.Feed("z", 2000, out);  // nothing of the old sequence lingers
    // This one has to stop the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), Char('z'));
    // Exactly one key more than before, so a leftover byte typed ahead of the z would be noticed
    // as well.
    EXPECT_EQ(out.size(), c.keys.size() + 1);
  }
}

// A character of three bytes arrives in three reads, with a complete key before it and another
// after it in the same reads.
TEST(KeyDecoder, Utf8SplitAcrossReads) {
  KeyDecoder d;
  K out;
  d.Feed("a\xE2", 1000, out);
  // The finished letter is given at once and does not wait for the unfinished character behind it.
  EXPECT_EQ(out, K{Char('a')});
  EXPECT_NE(d.Deadline(), -1);
  d.Feed("\x96", 1005, out);
  d.Feed("\x91" "b", 1010, out);
  EXPECT_EQ(out, (K{Char('a'), Char(0xB0), Char('b')}));
  EXPECT_EQ(d.Deadline(), -1);
}

TEST(KeyDecoder, SequenceSplitAcrossReads) {
  KeyDecoder d;
  K out;
  d.Feed("\x1b[1", 1000, out);
  d.Feed(";5", 1005, out);
  EXPECT_TRUE(out.empty());
  // The second read moves the deadline from 1025 to 1005 + 25.
  EXPECT_EQ(d.Deadline(), 1030);
  d.Feed("D\x1b", 1010, out);  // the rest, and a new ESC that waits from now
  EXPECT_EQ(out, K{Extended(115)});
  // The finished sequence leaves no deadline behind; this one belongs to the new ESC, at 1010 +
  // 25.
  EXPECT_EQ(d.Deadline(), 1035);
}

// A slow link delivers a sequence a byte at a time, each byte within the delay of the one before: it is one
// key however long it takes, up to a second in all; then what is pending is decided and the rest typed anew.
TEST(KeyDecoder, TheDelayCountsFromTheLastByteUpToASecond) {
  // Over the limit of 64 bytes, so no key is expected at either pace. Even at 10 ms a byte the
  // last one comes at 1000 + 71 * 10 = 1710, inside the second.
  const std::string longCsi = "\x1b[" + std::string(69, '1') + "~";  // 72 bytes: junk, dropped whole
  const struct {
    const char* name;
    std::string bytes;
    // Time between one byte and the next. With a delay of 25 ms, 24 keeps a sequence together and
    // 26 breaks it.
    int gapMs;
    K keys;
  } kCases[] = {
      {"Shift-F5, 20 ms a byte", "\x1b[15;2~", 20, {Extended(88)}},
      {"Ctrl-Left, 24 ms a byte", "\x1b[1;5D", 24, {Extended(115)}},
      {"SS3 F1, 24 ms a byte", "\x1bOP", 24, {Extended(59)}},
      {"UTF-8, 20 ms a byte", "\xE2\x96\x91", 20, {Char(0xB0)}},
      {"72-byte sequence, 1 ms a byte", longCsi, 1, {}},
      {"72-byte sequence, 10 ms a byte", longCsi, 10, {}},
      {"a byte too late: the ESC alone, the rest typed", "\x1b[12", 26, {kEsc, Char('['), Char('1'), Char('2')}},
      // 24 ms a byte: the first 42 bytes come within a second and are dropped; the later 20 digits and the
      // final byte are typed as they come.
      {"past a second: the rest is typed", "\x1b[" + std::string(60, '5') + "~", 24, K(20, Char('5'))},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.name << ": " << Escaped(c.bytes));
    KeyDecoder d;
    K out;
    // The clock is simulated, so the result does not depend on how fast the test runs.
    int64_t now = 1000;
    for (char b : c.bytes) {
      // Whatever fell due before this byte came is decided first, as the key wait does.
      if (d.Deadline() >= 0 && d.Deadline() <= now) d.Expire(d.Deadline(), out);
      d.Feed(std::string_view(&b, 1), now, out);
      now += c.gapMs;
    }
    if (d.Deadline() >= 0) {
      // The clock has already moved one gap past the last byte, so this is an upper bound and not
      // the exact deadline.
      EXPECT_LE(d.Deadline(), now + 25);
      d.Expire(d.Deadline(), out);
    }
    K want = c.keys;
    // The constructor used in that entry can only repeat one key, twenty times the digit, so the
    // final "~" is added here. The entry is found by the start of its name: renaming it would lose
    // this key.
    if (std::string_view(c.name).starts_with("past")) want.push_back(Char('~'));
    EXPECT_EQ(out, want);
  }
  // Bytes that keep coming cannot hold the decoder past a second from the first.
  KeyDecoder d;
  K out;
  d.Feed("\x1b[1", 1000, out);
  // 98 more bytes, the last at 1980. Counted from that byte alone the deadline would be 2005, but
  // the second that began with the first byte ends at 2000.
  for (int64_t t = 1010; t < 1990; t += 10) d.Feed(";", t, out);
  EXPECT_EQ(d.Deadline(), 2000);
}

TEST(KeyDecoder, EraseOption) {
  DecoderOptions options;
  options.erase = '#';
  // The chosen erase character is taken as Backspace in addition to 0x7F and 0x08, not in their
  // place.
  EXPECT_EQ(FeedWhole("#\x7f\x08", options), (K{Char(8), Char(8), Char(8)}));
  EXPECT_EQ(FeedWhole("#"), K{Char('#')});
}

// Only the plain 23~ and 24~ change meaning with this option. The same code with a Shift
// parameter, 23;2~, stays Shift-F11, and 25~ and the Linux form of F1 read as they do without it.
TEST(KeyDecoder, LinuxConsoleTakes23And24AsShiftF1F2) {
  DecoderOptions vt;
  vt.linuxConsole = true;
  const std::string bytes = "\x1b[23~\x1b[24~\x1b[23;2~\x1b[25~\x1b[[A";
  const K expected = {Extended(84), Extended(85), Extended(135), Extended(86), Extended(59)};
  EXPECT_EQ(FeedWhole(bytes, vt), expected);
  EXPECT_EQ(FeedBytewise(bytes, vt), expected);
  // The same two sequences with default options are F11 and F12.
  EXPECT_EQ(FeedWhole("\x1b[23~\x1b[24~"), (K{Extended(133), Extended(134)}));
}

TEST(ApplyConsoleShiftState, UpgradesPlainKeys) {
  // Bits of the state argument, which can be combined; where several are set, Alt goes before Ctrl
  // and Ctrl before Shift.
  constexpr int kS = 1, kC = 4, kA = 8;
  // For F1 to F10 the expected codes lie at fixed distances from the plain key: 25 more for Shift,
  // 35 for Ctrl and 45 for Alt. F5 is 63, so Ctrl gives 98 and Alt gives 108. F11, F12 and the
  // cursor keys do not follow this and have codes of their own.
  const struct {
    Key in;
    int state;
    Key out;
  } kCases[] = {
      {Extended(75), kC, Extended(115)},       // Left -> Ctrl-Left
      {Extended(77), kC, Extended(116)},       // Right
      {Extended(71), kC, Extended(119)},       // Home
      {Extended(79), kC, Extended(117)},       // End
      {Extended(73), kC, Extended(132)},       // PgUp
      {Extended(81), kC, Extended(118)},       // PgDn
      {Extended(72), kC, Extended(141)},       // Up
      {Extended(80), kC, Extended(145)},       // Down
      {Extended(75), kS, Extended(75)},        // Shift-Left has no code
      {Extended(75), 0, Extended(75)},
      {Extended(59), kS, Extended(84)},        // F1 -> Shift-F1
      {Extended(61), kC, Extended(96)},        // F3 -> Ctrl-F3
      {Extended(68), kA, Extended(113)},       // F10 -> Alt-F10
      {Extended(63), kC | kS, Extended(98)},   // Ctrl beats Shift
      {Extended(63), kA | kC, Extended(108)},  // Alt beats Ctrl
      {Extended(84), 0, Extended(133)},        // 23~ without Shift held is F11
      {Extended(85), kC, Extended(138)},       // 24~ with Ctrl is Ctrl-F12
      {Extended(84), kS, Extended(84)},        // 23~ with Shift is Shift-F1
      {Extended(133), kS, Extended(84)},       // also when decoded as F11
      {Extended(86), kS | kC, Extended(96)},   // Shift-F3 with Ctrl as well: Ctrl-F3
      {Extended(115), kC, Extended(115)},      // already modified
      {Extended(15), kC, Extended(15)},        // Shift-Tab
      {Char('a'), kC, Char('a')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "key " << c.in.code << " state " << c.state);
    EXPECT_EQ(ApplyConsoleShiftState(c.in, c.state), c.out);
  }
}

// The opposite direction to the test above: from a decoded key to the modifiers it reveals.
// Control characters count as Ctrl, except those that have a key of their own, such as Tab, Enter,
// Backspace and ESC. Where Shift shows, it is reported as the left one.
TEST(ShiftFlagsOf, WhatAKeyShowsOfTheShiftState) {
  struct Case {
    const char* name;
    Key key;
    // Compared as a whole value, so an extra flag fails as much as a missing one.
    uint8_t flags;
  };
  const Case cases[] = {
      {"a letter", Char('a'), 0},
      {"Ctrl-A", Char(1), shift::kCtrl},
      {"Ctrl-Z", Char(26), shift::kCtrl},
      {"Ctrl-_", Char(31), shift::kCtrl},
      {"Backspace", Char(8), 0},
      {"Tab", Char(9), 0},
      {"Enter (and Ctrl-M, the same byte)", Char(13), 0},
      {"ESC", Char(27), 0},
      {"character 0xE0", Char(0xE0), 0},
      {"Up", Extended(scan::kUp), 0},
      {"Ctrl-Up", Extended(scan::kCtrlUp), shift::kCtrl},
      {"Ctrl-Down", Extended(scan::kCtrlDown), shift::kCtrl},
      {"Ctrl-PgUp", Extended(scan::kCtrlPgUp), shift::kCtrl},
      {"Ctrl-F1", Extended(scan::kCtrlF1), shift::kCtrl},
      {"Shift-F5", Extended(scan::kShiftF5), shift::kLeftShift},
      {"Shift-Tab", Extended(scan::kShiftTab), shift::kLeftShift},
      {"Alt-F1", Extended(scan::kAltF1), shift::kAlt},
      {"Alt-Q", Extended(16), shift::kAlt},
      {"Alt-M", Extended(50), shift::kAlt},
      {"F12", Extended(scan::kF12), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ShiftFlagsOf(c.key), c.flags) << c.name;
}

// Checks both ends of each letter row: 16 to 25 for q to p, 30 to 38 for a to l, 44 to 50 for z to
// m. Upper and lower case give the same code.
TEST(AltLetterScan, PcRows) {
  EXPECT_EQ(AltLetterScan('q'), 16);
  EXPECT_EQ(AltLetterScan('P'), 25);
  EXPECT_EQ(AltLetterScan('a'), 30);
  EXPECT_EQ(AltLetterScan('L'), 38);
  EXPECT_EQ(AltLetterScan('z'), 44);
  EXPECT_EQ(AltLetterScan('M'), 50);
  // Zero means that the character has no Alt code. This agrees with the decoder tests, where ESC
  // and then 1 gives the plain digit.
  EXPECT_EQ(AltLetterScan('1'), 0);
  EXPECT_EQ(AltLetterScan('['), 0);
}

}  // namespace
}  // namespace console
