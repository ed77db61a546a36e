/*
 * Tests the text helpers used for level files. SPrintF is the compact writer: floats default to
 * two decimals, with no leading zero and no trailing zeros. Format follows the platform's
 * formatting rules. SScanF is a lenient reader that skips what it can't find. The file also covers
 * word and blank scanning, the Val* number readers with their quick takers, rounding, and
 * millisecond timing. Most tests are tables of cases run in a loop, with the text or value printed
 * on failure.
 */
#include "level/base/TextUtils.h"
#include "level/base/Exceptions.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace mox {
namespace {

struct FloatCase {
  const char* format;
  double value;
  const char* expected;
};

TEST(SPrintFTest, FloatRules) {
  // %f means two decimals. %.1f to %.6f honour their precision, while %.0f, %.7f and %.9f fall
  // back to two. The leading 0 and trailing zeros are dropped, and anything that rounds to zero
  // prints "0" with no sign. Rounding works on the stored binary value, so 2.675 gives 2.67 and
  // 1.005 gives 1. Exact halves such as 0.125 round away from zero. 1e17 still prints in full,
  // while 1e18 switches to exponent form.
  const FloatCase cases[] = {
      {"%.6f", 0.5, ".5"},
      {"%.6f", 1.0, "1"},
      {"%.6f", -0.1234567, "-.123457"},
      {"%f", 12.375, "12.38"},
      {"%.4f", 0.0, "0"},
      {"%.4f", -0.0, "0"},
      {"%.0f", 1.239, "1.24"},
      {"%.7f", 1.239, "1.24"},
      {"%.9f", 1.239, "1.24"},
      {"%f", 0.004, "0"},
      {"%f", -0.004, "0"},
      {"%f", 2.675, "2.67"},
      {"%f", 1.005, "1"},
      {"%f", 0.125, ".13"},
      {"%f", -0.125, "-.13"},
      {"%f", 2.5, "2.5"},
      {"%f", 3.0, "3"},
      {"%f", 0.25, ".25"},
      {"%f", -0.5, "-.5"},
      {"%f", 9.999, "10"},
      {"%f", -9.995, "-9.99"}, // stored slightly above -9.995
      {"%f", 0.995, ".99"},
      {"%.1f", 99.96, "100"},
      {"%.3f", -0.0625, "-.063"},
      {"%.1f", 0.05, ".1"},
      {"%.3f", 1234567.0005, "1234567.001"},
      {"%.2F", 123456789012.345, "123456789012.35"},
      {"%.6f", 1e-7, "0"},
      {"%.6f", 5e-7, "0"},
      {"%.6f", 5.0000001e-7, ".000001"},
      {"%.6f", 0.333f, ".333"},
      {"%f", 1e17, "100000000000000000"},
      {"%f", 1e18, "1E+18"},
      {"%f", -2.5e20, "-2.5E+20"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SPrintF(c.format, c.value), c.expected) << c.format << " of " << c.value;
}

TEST(SPrintFTest, Conversions) {
  EXPECT_EQ(SPrintF("%d: %s %.6f", 3, "x", 0.5), "3: x .5");
  // Hex digits are upper case. A negative int prints as its 32-bit two's-complement pattern.
  EXPECT_EQ(SPrintF("%x", 255), "FF");
  EXPECT_EQ(SPrintF("%x", -1), "FFFFFFFF");
  EXPECT_EQ(SPrintF("%X", 0), "0");
  EXPECT_EQ(SPrintF("%x", 0x80000000u), "80000000");
  EXPECT_EQ(SPrintF("%D|%S", -42, std::string("abc")), "-42|abc");
  EXPECT_EQ(SPrintF("no conversions"), "no conversions");
  // An unknown letter prints nothing and still uses up an argument.
  EXPECT_EQ(SPrintF("a%qb%d", 1, 2), "ab2");
  // A '%' at the end converts nothing.
  EXPECT_EQ(SPrintF("100%"), "100");
  // The letter after the digit of %.N is not looked at.
  EXPECT_EQ(SPrintF("%.3z!", 1.5), "1.5!");
  // A 5000-character argument comes through whole.
  EXPECT_EQ(SPrintF("%s", std::string(5000, 'a')).size(), 5000u);
}

TEST(SPrintFTest, NonFiniteReadsBack) {
  const double values[] = {std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 1e300, -3.25e18};
  for (double v : values) {
    double back = 0;
    // The printed text of infinities and of huge values, in whatever form SPrintF writes it, must
    // read back exactly; the NaN below must read back as a NaN.
    ASSERT_TRUE(ValDouble(SPrintF("%.6f", v), back)) << SPrintF("%.6f", v);
    EXPECT_EQ(back, v);
  }
  double nan = 0;
  ASSERT_TRUE(ValDouble(SPrintF("%f", std::nan("")), nan));
  EXPECT_TRUE(std::isnan(nan));
}

TEST(SPrintFTest, ArgumentErrors) {
  try {
    SPrintF("%d");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Not enough parameters");
  }
  try {
    SPrintF("%d", 1.5);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Invalid parameter type");
  }
  // Arguments are never converted to fit the letter: an int for %f throws. Precision is only for
  // floats, so %.2d throws.
  EXPECT_THROW(SPrintF("%f", 1), EConvertError);
  EXPECT_THROW(SPrintF("%.2d", 1), EConvertError);
  EXPECT_THROW(SPrintF("%s", 1), EConvertError);
  EXPECT_THROW(SPrintF("%x", "a"), EConvertError);
  // An unknown letter still takes an argument, so with none given it throws.
  EXPECT_THROW(SPrintF("%q"), EConvertError);
}

TEST(FormatTest, PlatformStyle) {
  EXPECT_EQ(Format("GOAL_%-.5d", 3), "GOAL_00003");
  EXPECT_EQ(Format("%d%%", 50), "50%");
  // Unlike SPrintF, %f keeps the leading zero and its two decimals.
  EXPECT_EQ(Format("%f", 2.5), "2.50");
  EXPECT_EQ(Format("%.3f", -0.25), "-0.250");
  // Format's half rounds away from zero: 2.5 becomes 3.
  EXPECT_EQ(Format("%.0f", 2.5), "3");
  EXPECT_EQ(Format("[%5d|%-5d]", 42, 42), "[   42|42   ]");
  EXPECT_EQ(Format("%x %.4x", 255, 10), "FF 000A");
  EXPECT_EQ(Format("%u", -1), "4294967295");
  EXPECT_EQ(Format("%.2s", "abc"), "ab");
  EXPECT_EQ(Format("%*d", 4, 7), "   7");
  EXPECT_EQ(Format("%1:s %0:s", "a", "b"), "b a");
  EXPECT_EQ(Format("%n", 1234567.891), "1,234,567.89");
  EXPECT_EQ(Format("%e", 1.5), "1.50000000000000E+000");
  EXPECT_EQ(Format("%g", 0.1), "0.1");
  // The sign stays outside the zero padding.
  EXPECT_EQ(Format("%.4d", -5), "-0005");
  EXPECT_THROW(Format("%d", "x"), EConvertError);
  EXPECT_THROW(Format("%d"), EConvertError);
  // A lone '%' throws here, where SPrintF ignores it; an unknown letter throws too.
  EXPECT_THROW(Format("%"), EConvertError);
  EXPECT_THROW(Format("%y", 1), EConvertError);
}

TEST(SScanFTest, PartExamples) {
  int32_t i = -1, j = -1;
  double f = -1;
  // SScanF returns true unless a token fails to convert. Fields it never reaches keep their
  // values.
  EXPECT_TRUE(SScanF("HDR 1 2.5", "HDR %d %f", i, f));
  EXPECT_EQ(i, 1);
  EXPECT_EQ(f, 2.5);

  i = 99;
  // The literal "b=" isn't found, so its %d is skipped: i is unchanged and the result is still
  // true.
  EXPECT_TRUE(SScanF("a=1", "b=%d", i));
  EXPECT_EQ(i, 99);

  i = j = 99;
  // The input ends after 7, so j is left alone.
  EXPECT_TRUE(SScanF("x 7", "x %d %d", i, j));
  EXPECT_EQ(i, 7);
  EXPECT_EQ(j, 99);

  i = 99;
  EXPECT_FALSE(SScanF("x y", "x %d", i));
  // A token that doesn't convert fails the scan and stores 0.
  EXPECT_EQ(i, 0);
}

TEST(SScanFTest, HexAndDollar) {
  // %x takes hex with or without 0x, in either case.
  for (const char* text : {"0x1F", "0X1F", "1f", "1F"}) {
    int32_t v = 0;
    EXPECT_TRUE(SScanF(text, "%x", v)) << text;
    EXPECT_EQ(v, 31) << text;
  }
  int32_t v = 0;
  // %d also reads hex after a '$'.
  EXPECT_TRUE(SScanF("$1F", "%d", v));
  EXPECT_EQ(v, 31);
  uint32_t flags = 0;
  EXPECT_TRUE(SScanF("0xFFFFFFFF", "%x", flags));
  EXPECT_EQ(flags, 0xFFFFFFFFu);
  // A bare "0x" has no digits and fails.
  EXPECT_FALSE(SScanF("0x", "%x", v));
}

TEST(SScanFTest, EveryLetter) {
  uint8_t b = 0;
  char c = 0;
  double f = 0;
  float l = 0;
  std::string s;
  uint32_t u = 0;
  int32_t x = 0, d = 0;
  EXPECT_TRUE(SScanF("  258 zebra -.5 1e2 word 4294967295 ff -12", "%b %c %f %L %s %u %x %D", b, c,
                     f, l, s, u, x, d));
  // %b keeps the low byte: 258 - 256 = 2. %c takes the first character of its token, "zebra".
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 'z');
  EXPECT_EQ(f, -0.5);
  EXPECT_EQ(l, 100.0f);
  EXPECT_EQ(s, "word");
  EXPECT_EQ(u, 4294967295u);
  EXPECT_EQ(x, 255);
  EXPECT_EQ(d, -12);

  // %u takes the whole 32-bit range and nothing outside it; a negative fails too.
  EXPECT_FALSE(SScanF("4294967296", "%u", u));
  EXPECT_FALSE(SScanF("-1", "%u", u));
  // An unknown letter fails but the scan goes on.
  EXPECT_FALSE(SScanF("1 2", "%q %d", d, x));
  EXPECT_EQ(x, 2);
}

TEST(SScanFTest, LiteralsAndEnds) {
  int32_t a = 0, b = 0;
  double f = 0;
  // The literal is searched anywhere ahead, case-sensitively.
  EXPECT_TRUE(SScanF("junk SECTOR 12 extra", "SECTOR %d", a));
  EXPECT_EQ(a, 12);
  a = 5;
  EXPECT_TRUE(SScanF("sector 12", "SECTOR %d", a));
  // "sector" is not "SECTOR", so the literal is missed, a stays 5, and the result is still true.
  EXPECT_EQ(a, 5);
  // A missed literal skips its conversion only; the next one reads at the same place.
  int32_t c = 0;
  a = 0;
  b = 9;
  EXPECT_TRUE(SScanF("x 3 4", "x %d nope %d %d", a, b, c));
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 9);
  EXPECT_EQ(c, 4);
  // Literals trimmed of blanks, and between conversions.
  f = 9;
  EXPECT_FALSE(SScanF("(1.5/2)", "(%f / %d)", f, a));
  // Tokens end only at blanks. After "(", the rest "1.5/2)" is a single token, which fails as a
  // float and stores 0.
  EXPECT_EQ(f, 0.0); // "1.5/2)" is one token, no float
  // With blanks around the slash, the number, the literal and the next number are separate tokens.
  EXPECT_TRUE(SScanF("1.5 / 2", " %f / %d ", f, a));
  EXPECT_EQ(f, 1.5);
  EXPECT_EQ(a, 2);
  // Trailing blanks count as the end of the input.
  a = b = 7;
  EXPECT_TRUE(SScanF("1   ", "%d %d", a, b));
  EXPECT_EQ(a, 1);
  // After "1" only blanks remain, so b keeps 7.
  EXPECT_EQ(b, 7);
  // An empty input reads nothing and still succeeds.
  EXPECT_TRUE(SScanF("", "%d", a));
  EXPECT_TRUE(SScanF("abc", "no conversions"));
}

// The blanks between a literal's words match any run of spaces and tabs, but never none.
TEST(SScanFTest, LiteralWordsAreSeparatedByBlanksAndTabs) {
  const struct {
    const char* input;
    bool found;
  } cases[] = {
      {"WORLD VERTICES 500", true},     {"WORLD\tVERTICES\t500", true},
      {"WORLD \t VERTICES  500", true}, {"junk WORLD WORLD\tVERTICES 500", true},
      {"WORLDVERTICES 500", false},     {"WORLD VERTICE S 500", false},
  };
  for (const auto& c : cases) {
    int32_t n = -1;
    // The scan succeeds either way; n shows whether the literal was found. The "junk WORLD WORLD"
    // case shows the search going past a partial match.
    EXPECT_TRUE(SScanF(c.input, "WORLD VERTICES %d", n)) << c.input;
    EXPECT_EQ(n, c.found ? 500 : -1) << c.input;
  }
  int32_t a = 0, b = 0;
  // Tabs separate values as well as words.
  EXPECT_TRUE(SScanF("SURFACES\t12\t3", "SURFACES %d %d", a, b));
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 3);
}

TEST(SScanFTest, LongTokensAreCut) {
  std::string s;
  EXPECT_TRUE(SScanF(std::string(150, 'a'), "%s", s));
  // A token is cut to 98 characters.
  EXPECT_EQ(s, std::string(98, 'a'));
  int32_t v = 0;
  std::string literal(120, 'k');
  v = 9;
  // Only the first 98 characters are searched; the rest of the k's is the token.
  EXPECT_FALSE(SScanF(literal + " 5", literal + " %d", v));
  // What is left of the k's is not a number, so the %d fails and stores 0.
  EXPECT_EQ(v, 0);
}

TEST(SScanFTest, VariableErrors) {
  int32_t a = 0;
  double f = 0;
  // Every conversion that is reached needs a variable of its own type; a missing one or a wrong
  // type throws.
  EXPECT_THROW(SScanF("1 2", "%d %d", a), EConvertError);
  EXPECT_THROW(SScanF("1", "%s", a), EConvertError);
  EXPECT_THROW(SScanF("1", "%f", a), EConvertError);
  EXPECT_THROW(SScanF("1", "%d", f), EConvertError);
  // Conversions that are not reached need no variable.
  EXPECT_TRUE(SScanF("1", "%d %d", a));
  float single = 0;
  // SScanFStr takes a std::string, and %f may fill a float.
  EXPECT_TRUE(SScanFStr(std::string("2.25"), "%f", single));
  EXPECT_EQ(single, 2.25f);
}

TEST(WordsTest, Helpers) {
  std::string word;
  // Positions are 1-based. GetWordFrom skips blanks, takes the word and returns the position just
  // after it: "ab" sits at 3–4, so the result is 5.
  EXPECT_EQ(GetWordFrom("  ab cd", 1, word), 5);
  EXPECT_EQ(word, "ab");
  EXPECT_EQ(GetWordFrom("  ab cd", 5, word), 8);
  EXPECT_EQ(word, "cd");
  // At the end of the text the word is empty and the position stays at length + 1. From 3 in an
  // empty text, that is 1.
  EXPECT_EQ(GetWordFrom("  ab cd", 8, word), 8);
  EXPECT_EQ(word, "");
  EXPECT_EQ(GetWordFrom("", 3, word), 1);
  EXPECT_EQ(word, "");
  EXPECT_EQ(GetWordFrom("a\tb", 2, word), 4);
  EXPECT_EQ(word, "b");

  // GetWord gives the n-th blank-separated word, upper-cased. Both 0 and a count past the last
  // word give "".
  EXPECT_EQ(GetWord("one two", 2), "TWO");
  EXPECT_EQ(GetWord("one", 3), "");
  EXPECT_EQ(GetWord("\tone  two ", 1), "ONE");
  EXPECT_EQ(GetWord("one", 0), "");

  std::string s = "abc # d";
  StripComment(s);
  // The text is cut at '#', and the blank before it stays.
  EXPECT_EQ(s, "abc ");
  s = "no comment";
  StripComment(s);
  EXPECT_EQ(s, "no comment");

  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  // PadRight only lengthens; it never cuts.
  EXPECT_EQ(PadRight("abcdef", 4), "abcdef");

  // GetToken returns what follows the token, so calls can be chained; an empty rest gives an empty
  // token.
  std::string_view rest = GetToken("  tok1 tok2", word);
  EXPECT_EQ(word, "tok1");
  rest = GetToken(rest, word);
  EXPECT_EQ(word, "tok2");
  EXPECT_TRUE(rest.empty());
  GetToken(rest, word);
  EXPECT_EQ(word, "");
}

TEST(WordsTest, Scanning) {
  struct Case {
    const char* s;
    int pos;
    int toBlank;
    int toNonBlank;
  };
  // "ab  cd": positions 1..6, blanks at 3 and 4.
  const Case cases[] = {
      {"ab  cd", 1, 3, 1},  {"ab  cd", 3, 3, 5},  {"ab  cd", 5, 7, 5},  {"ab  cd", 0, 3, 1},
      {"ab  cd", -6, 4, 6}, {"ab  cd", -2, 1, 2}, {"ab  cd", -4, 4, 2}, {"ab  cd", -99, 4, 6},
      {"", 1, 1, 1},        {"", -1, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScanToBlank(c.s, c.pos), c.toBlank) << c.s << " " << c.pos;
    EXPECT_EQ(ScanToNonBlank(c.s, c.pos), c.toNonBlank) << c.s << " " << c.pos;
  }
}

TEST(NumbersTest, Integers) {
  struct Case {
    const char* s;
    bool ok;
    int32_t value;
  };
  // ValInt accepts the empty text as 0 and allows leading blanks, but not trailing ones. It reads
  // '$' hex with 32-bit wrap ($FFFFFFFF is -1), and fails past the int32 range.
  const Case intCases[] = {
      {"", true, 0},
      {"12", true, 12},
      {"  -12", true, -12},
      {"+7", true, 7},
      {"$FF", true, 255},
      {"$FFFFFFFF", true, -1},
      {"-$10", true, -16},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"12a", false, 0},
      {"12 ", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"1.5", false, 0},
  };
  for (const auto& c : intCases) {
    int32_t v = 99;
    // On failure the stored value is not checked.
    EXPECT_EQ(ValInt(c.s, v), c.ok) << c.s;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.s;
    }
  }
  // ValHex takes no sign and at most 32 bits, with 0x optional.
  const Case hexCases[] = {
      {"", true, 0},           {"1f", true, 31}, {"0x1F", true, 31}, {"0XFFFFFFFF", true, -1},
      {"100000000", false, 0}, {"0x", false, 0}, {"g", false, 0},    {"-1", false, 0},
  };
  for (const auto& c : hexCases) {
    int32_t v = 99;
    EXPECT_EQ(ValHex(c.s, v), c.ok) << c.s;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.s;
    }
  }
  struct DwordCase {
    const char* s;
    bool ok;
    uint32_t value;
  };
  // ValDword accepts negatives down to INT32_MIN and stores their 32-bit pattern: -1 becomes
  // 0xFFFFFFFF.
  const DwordCase dwordCases[] = {
      {"", true, 0},
      {"4294967295", true, 4294967295u},
      {"-1", true, 0xFFFFFFFFu},
      {"-2147483648", true, 0x80000000u},
      {"-2147483649", false, 0},
      {"4294967296", false, 0},
      {"12a", false, 0},
  };
  for (const auto& c : dwordCases) {
    uint32_t v = 99;
    EXPECT_EQ(ValDword(c.s, v), c.ok) << c.s;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.s;
    }
  }
  EXPECT_EQ(DwordToStr(4294967295u), "4294967295");
  EXPECT_EQ(DwordToStr(0), "0");
}

TEST(NumbersTest, Floats) {
  struct Case {
    const char* s;
    bool ok;
    double value;
  };
  // Underflow reads as 0 and succeeds, while overflow fails. Commas, hex and "infinity" are
  // rejected, as are a lone point and an exponent without digits.
  const Case cases[] = {
      {"", true, 0},          {"2.5", true, 2.5},  {".25", true, 0.25},  {"-.5", true, -0.5},
      {"+3", true, 3},        {"5.", true, 5},     {" 1e3", true, 1000}, {"1.5E-2", true, 0.015},
      {"1e-400", true, 0},    {"1e400", false, 0}, {"1,5", false, 0},    {".", false, 0},
      {"1e", false, 0},       {"e5", false, 0},    {"2.5x", false, 0},   {"0x10", false, 0},
      {"infinity", false, 0}, {"-", false, 0},
  };
  for (const auto& c : cases) {
    double d = 99;
    EXPECT_EQ(ValDouble(c.s, d), c.ok) << c.s;
    if (c.ok) {
      EXPECT_EQ(d, c.value) << c.s;
    }
  }
  float f = 0;
  EXPECT_TRUE(ValSingle("0.1", f));
  EXPECT_EQ(f, 0.1f);
  // 1e39 is past the largest float, so it fails; 1e-50 underflows to 0.
  EXPECT_FALSE(ValSingle("1e39", f));
  EXPECT_TRUE(ValSingle("1e-50", f));
  EXPECT_EQ(f, 0.0f);

  EXPECT_EQ(FloatToStr6(1.0), "1");
  EXPECT_EQ(FloatToStr6(-0.1234567), "-.123457");
  EXPECT_EQ(FloatToStr6(0.0000001), "0");

  int32_t i = 5;
  // The lax readers take a lone "-" as 0, which the strict ones reject.
  EXPECT_TRUE(StrToIntLax("-", i));
  EXPECT_EQ(i, 0);
  EXPECT_TRUE(StrToIntLax("42", i));
  EXPECT_EQ(i, 42);
  EXPECT_FALSE(StrToIntLax("4x", i));
  double d = 5;
  EXPECT_TRUE(StrToDoubleLax("-", d));
  EXPECT_EQ(d, 0.0);
  EXPECT_TRUE(StrToDoubleLax("12.", d));
  EXPECT_EQ(d, 12.0);
  EXPECT_FALSE(StrToDoubleLax("1.2.3", d));
}

// Decimal texts of every length up to 17 digits, with and without a sign and a point, read as
// the correctly rounded conversion of the library reads them, as doubles and as singles; the
// short ones take a quicker road than the long ones, and both must agree with it.
TEST(NumbersTest, DecimalsAreCorrectlyRounded) {
  // A fixed seed gives the same 20000 texts on every run.
  std::mt19937 random(20261216);
  std::vector<std::string> texts = {"16777216",
                                    "16777217",
                                    "-16777217.5",
                                    "0.000000000000001",
                                    "123456789012345",
                                    "1234567890123456",
                                    "-0",
                                    "+0.5",
                                    "9.999999999999999",
                                    "0.1000000000000000055511151231257827"};
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 17);
    std::string t = random() % 3 == 0 ? "-" : "";
    for (int k = 0; k < digits; ++k)
      t += static_cast<char>('0' + random() % 10);
    // Three texts in four get a point, counted 0 to digits places from the end, so it can land
    // first or last. This gives forms like ".5" and "5.".
    if (random() % 4 != 0) t.insert(t.size() - random() % (digits + 1), ".");
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    // std::from_chars rejects a leading '+', so the reference reads past it.
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    double wantD = 0;
    float wantF = 0;
    std::from_chars(begin, t.data() + t.size(), wantD);
    std::from_chars(begin, t.data() + t.size(), wantF);
    double d = 99;
    float f = 99;
    ASSERT_TRUE(ValDouble(t, d)) << t;
    ASSERT_TRUE(ValSingle(t, f)) << t;
    // Comparing bits catches any off-by-one-ulp result and a lost sign on -0.
    EXPECT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(wantD)) << t;
    EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(wantF)) << t;
  }
}

struct TTakerCase {
  const char* s;
  size_t length; // 0: not a quick case
};

// Each case taken by the quick taker: its length as given and, where it takes one, the value the
// full conversion gives for that much of the text; where it takes none, nothing stored.
template <class T>
void CheckTaker(std::span<const TTakerCase> cases, size_t (*take)(std::string_view, T&),
                bool (*full)(std::string_view, T&)) {
  for (const TTakerCase& c : cases) {
    // 77 marks that nothing was stored.
    T v = 77;
    EXPECT_EQ(take(c.s, v), c.length) << c.s;
    if (c.length > 0) {
      T want = 0;
      // The reference is the full conversion of just the taken prefix.
      ASSERT_TRUE(full(std::string_view(c.s).substr(0, c.length), want)) << c.s;
      EXPECT_EQ(v, want) << c.s;
    } else {
      EXPECT_EQ(v, 77) << c.s;
    }
  }
}

// The quick takers read a plain number up to a blank and agree with the full conversions; every
// other text is left to those (length 0, nothing stored).
TEST(NumbersTest, PlainNumbersAreTakenWhereTheyStand) {
  // The quick int taker handles at most 9 digits, so 2147483647 is left to ValInt even though it
  // fits. The number must end at a blank or at the end of the text. It takes no '$' and no leading
  // blank.
  const TTakerCase ints[] = {{"0", 1},          {"-5 x", 2},       {"+7\t1", 2},
                             {"999999999", 9},  {"2147483647", 0}, {"-2147483648", 0},
                             {"9999999999", 0}, {"5x", 0},         {"$1F", 0},
                             {"-", 0},          {"", 0},           {" 5", 0}};
  CheckTaker<int32_t>(ints, TakePlainInt, ValInt);
  // The hex taker takes up to 8 digits, with 0x optional, and no sign.
  const TTakerCase hexes[] = {{"0x1F ", 4}, {"ff", 2}, {"0XFFFFFFFF", 10}, {"0x100000000", 0},
                              {"0x", 0},    {"1g", 0}, {"-1", 0}};
  CheckTaker<int32_t>(hexes, TakePlainHex, ValHex);
  // The float taker takes no exponent and no long digit run such as 16 digits, but it accepts "3."
  // and ".5".
  const TTakerCase floats[] = {{"-1.25 2", 5}, {"3.", 2},   {".5\t", 2},
                               {"1e5", 0},     {"1.5x", 0}, {"1234567890123456", 0},
                               {"nan", 0},     {".", 0}};
  CheckTaker<double>(floats, TakePlainDouble, ValDouble);
}

TEST(NumbersTest, RoundTripThroughFormatter) {
  const double values[] = {0.1, -123.456789, 1e-6, 99999.999999, 0.5, -1e15};
  for (double v : values) {
    double back = 0;
    // Six printed decimals read back within half of the last one, 5e-7.
    ASSERT_TRUE(ValDouble(SPrintF("%.6f", v), back));
    EXPECT_NEAR(back, v, 5e-7) << v;
  }
}

TEST(RoundingTest, Examples) {
  // Round4 keeps 4 decimals and treats negatives the same as positives.
  EXPECT_DOUBLE_EQ(Round4(1.23456), 1.2346);
  EXPECT_DOUBLE_EQ(Round4(-1.23456), -1.2346);
  EXPECT_DOUBLE_EQ(Round4(1e12 + 0.5), 1e12 + 0.5); // beyond the 32-bit range, no overflow
  EXPECT_FLOAT_EQ(Round3(0.12345f), 0.123f);
}

TEST(TimingTest, Helpers) {
  // The count wraps past midnight: from 86399000 to the day's end at 86400000 is 1000 ms, plus
  // 1000 makes 2000.
  EXPECT_EQ(MSecsBetween(86399000, 1000), 2000);
  EXPECT_EQ(MSecsBetween(10900, 11100), 200);
  EXPECT_EQ(MSecsBetween(5, 5), 0);
  // DurationText drops zero hours, minutes and seconds, but always writes the milliseconds.
  EXPECT_EQ(DurationText(3723004), "1 hours 2 mins 3 secs 4 ms");
  EXPECT_EQ(DurationText(0), "0 ms");
  EXPECT_EQ(DurationText(60000), "1 mins 0 ms");
  EXPECT_EQ(DurationText(7200999), "2 hours 999 ms");
  int now = GetMSecs();
  EXPECT_GE(now, 0);
  // GetMSecs stays within a day's 86400000 ms, with one second allowed over.
  EXPECT_LT(now, 86400000 + 1000);
}

} // namespace
} // namespace mox
