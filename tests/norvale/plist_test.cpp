// The property-list reader's line rules, the typed getters and the geometry texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/norvale/helpers/nv_plist.h"
#include "tests/norvale/nv_test_util.h"

namespace {

// Feeds small in-memory texts to the property-list reader, the typed getters and the number and
// geometry helpers, and compares both the values and the lines printed. Most reader cases wrap a
// body with doc and parse the result with readDict, while those about truncated or headerless
// input hand raw text to readDict or to an NVTextFile. A PrintCapture must be created before the
// calls it watches; it puts the earlier sink back when it goes out of scope, so one case's lines
// don't reach the next. Some getters print when called, so the order of the calls fixes the order
// of the expected lines.
NVDictionaryPtr readDict(const std::string& text) {
  NVTextFile f(text);
  return NVDictionary::initWithContentOfFile(f);
}

// The body must end with a newline, because the closing dict tag is appended straight to it and
// the reader works line by line.
std::string doc(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n" +
         body + "</dict>\n</plist>\n";
}

TEST(PlistReader, ReadsEveryElementKindIntoTypedValues) {
  PrintCapture out;
  auto d = readDict(
      doc("<key>s</key>\n<string> a b </string>\n"
          "<key>r</key>\n<real>-2.5e1</real>\n"
          "<key>i</key>\n<integer>7</integer>\n"
          "<key>t</key>\n<true/>\n<key>f</key>\n<false/>\n"
          "<key>d</key>\n<dict>\n<key>inner</key>\n<integer>1</integer>\n</dict>\n"
          "<key>ed</key>\n<dict/>\n"
          "<key>a</key>\n<array>\n<string>x</string>\n<dict>\n<key>k</key>\n<true/>\n</dict>\n"
          "<array/>\n<real>3</real>\n</array>\n"
          "<key>ea</key>\n<array/>\n<key>date</key>\n<date>2020</date>\n"));
  using namespace NV_OBJECT_TYPE;
  // The spaces next to the tags belong to the value; nothing is trimmed.
  EXPECT_EQ(d->stringForKey("s"), " a b ");
  EXPECT_EQ(d->objectForKey("r")->m_type, FLOAT_TYPE);
  EXPECT_DOUBLE_EQ(d->floatForKey("r"), -25);
  EXPECT_EQ(d->objectForKey("i")->m_type, INT_TYPE);
  // Integers are compared as doubles because the getter hands back a floating-point number.
  EXPECT_DOUBLE_EQ(d->intForKey("i"), 7);
  EXPECT_TRUE(d->boolForKey("t"));
  EXPECT_FALSE(d->boolForKey("f"));
  EXPECT_DOUBLE_EQ(d->dictForKey("d")->intForKey("inner"), 1);
  EXPECT_TRUE(d->dictForKey("ed")->isEmpty());
  auto a = d->arrayForKey("a");
  ASSERT_EQ(a->count(), 4u);
  EXPECT_EQ(*a->objectAtIndex(1)->stringValue(), "x");
  EXPECT_TRUE(a->dictAtIndex(2)->boolForKey("k"));
  EXPECT_EQ(a->objectAtIndex(3)->m_type, NV_ARRAY_TYPE);
  EXPECT_EQ(a->arrayAtIndex(3)->count(), 0u);
  EXPECT_DOUBLE_EQ(*a->objectAtIndex(4)->floatValue(), 3);
  // Array positions count from 1, so with four elements both 0 and 5 are out of range and give
  // null instead of failing.
  EXPECT_EQ(a->objectAtIndex(0), nullptr);
  EXPECT_EQ(a->objectAtIndex(5), nullptr);
  EXPECT_EQ(d->arrayForKey("ea")->count(), 0u);
  // An element kind the reader doesn't store is dropped together with its key, and silently: the
  // body has ten keys, nine of which arrive.
  EXPECT_EQ(d->objectForKey("date"), nullptr);
  EXPECT_EQ(d->allKeys().size(), 9u);
  EXPECT_TRUE(out.lines.empty()) << out.joined();
}

TEST(PlistReader, KeyLinesFollowTheFirstMatchingRule) {
  PrintCapture out;
  auto d =
      readDict(doc("<key>lonely</key>\n<key>next</key>\n<integer>2</integer>\n"
                   "<key>both</key><string>v</string>\n<integer>5</integer>\n"
                   "<key>empty</key>\n<string></string>\n"
                   "<key>selfclosed</key>\n<string/>\n"
                   "<key>slash</key>\n<string>a</b>c</string>\n"
                   "<key>dup</key>\n<integer>1</integer>\n<integer>2</integer>\n"));
  // A key followed by another key gets no value; the second key simply takes over as the pending
  // one.
  EXPECT_EQ(d->objectForKey("lonely"), nullptr);
  EXPECT_DOUBLE_EQ(d->intForKey("next"), 2);
  // The whole "key, closing tag and value" text becomes the key; the value is not stored.
  EXPECT_DOUBLE_EQ(d->intForKey("both</key><string>v"), 5);
  EXPECT_EQ(d->objectForKey("both"), nullptr);
  // stringForKey also answers with an empty string for a missing key, so the object itself is
  // checked first. The open and close pair stores an empty string, while the self-closing form
  // below stores nothing.
  ASSERT_NE(d->objectForKey("empty"), nullptr);
  EXPECT_EQ(d->stringForKey("empty"), "");
  EXPECT_EQ(d->objectForKey("selfclosed"), nullptr);
  // The value runs from the first closing angle bracket to the last closing tag on the line, so an
  // inner closing tag stays part of the text.
  EXPECT_EQ(d->stringForKey("slash"), "a</b>c");
  // A key stays pending after its value is stored, so a second value overwrites the first: 1 is
  // replaced by 2.
  EXPECT_DOUBLE_EQ(d->intForKey("dup"), 2);
  EXPECT_TRUE(out.lines.empty()) << out.joined();
}

TEST(PlistReader, MisplacedClosingTagsAreReportedAndSkipped) {
  PrintCapture out;
  auto d = readDict(doc(
      "<key>a</key>\n</array>\n<string>kept</string>\n"
      "<key>list</key>\n<array>\n<integer>1</integer>\n</dict>\n<integer>2</integer>\n</array>\n"
      "<key>after</key>\n<true/>\n"));
  // The stray closing tag neither ends the dictionary nor drops the pending key, so the string on
  // the next line still lands under "a".
  EXPECT_EQ(d->stringForKey("a"), "kept");
  // The wrong closing tag doesn't end the array either: the 2 after it is still collected, and the
  // proper end tag lets "after" go to the outer dictionary.
  ASSERT_EQ(d->arrayForKey("list")->count(), 2u);
  EXPECT_TRUE(d->boolForKey("after"));
  EXPECT_EQ(out.lines, (std::vector<std::string>{"ERROR: End of array cannot be in a dictionary",
                                                 "ERROR: Can't have end of dict in an array."}));
}

TEST(PlistReader, TruncatedAndHeaderlessInput) {
  PrintCapture out;
  // Neither the self-closing form nor a lone closing tag opens a body, so the search runs to the
  // end of the text and leaves an empty dictionary.
  EXPECT_TRUE(readDict("no dictionary here\n<dict/>\n</dict>\n")->isEmpty());
  EXPECT_TRUE(readDict("")->isEmpty());
  // The end of the text closes whatever is still open, and the half-read containers are kept: the
  // inner dictionary is in the array, and the array is under "a".
  auto d = readDict("<dict>\n<key>a</key>\n<array>\n<dict>\n<key>b</key>\n<integer>4");
  auto a = d->arrayForKey("a");
  ASSERT_EQ(a->count(), 1u);
  // An integer line cut off before its closing tag holds no number.
  EXPECT_DOUBLE_EQ(a->dictAtIndex(1)->intForKey("b"), 0);
  // The key exists but has no number, hence "not readable" and not the "not available" of a
  // missing key.
  EXPECT_EQ(out.lines, (std::vector<std::string>{"Int for key b is not readable"}));
}

TEST(PlistReader, OpeningLineGivenReadsTheBodyAtOnce) {
  NVTextFile f(
      "<key>x</key>\n<integer>3</integer>\n</dict>\n<dict>\n<key>y</key>\n<true/>\n</dict>\n");
  // Passing the opening line tells the reader that the caller has already consumed it, so it
  // doesn't look for another. Without it, the search would skip x and start at the second
  // dictionary.
  auto first = NVDictionary::initWithContentOfFile(f, "<dict>");
  EXPECT_DOUBLE_EQ(first->intForKey("x"), 3);
  // Both reads share the position in f: the first stops just after its own closing tag, and this
  // one carries on from there.
  auto second = NVDictionary::initWithContentOfFile(f);
  EXPECT_TRUE(second->boolForKey("y"));
  NVTextFile g("junk\n<array>\n<string>1</string>\n</array>\n");
  EXPECT_EQ(NVArray::initWithContentOfFile(g)->count(), 1u);
}

TEST(PlistReader, DeepNestingIsCutWithOneLine) {
  PrintCapture out;
  std::string text = "<dict>\n<key>k</key>\n";
  // The arrays are left unclosed, so the depth limit is what ends the descent, well before 5000
  // levels.
  for (int i = 0; i < 5000; ++i) text += "<array>\n";
  auto d = readDict(text);
  int depth = 0;
  // Follows the first element of each array downwards, counting levels until an array is empty or
  // absent.
  for (auto a = d->arrayForKey("k"); a && a->count(); a = a->arrayAtIndex(1)) ++depth;
  EXPECT_LT(depth, 100);
  // The limit is reported once, not once for each opening tag left in the text.
  EXPECT_EQ(out.lines.size(), 1u) << out.joined();
}

// One getter called on a dictionary without the key; a null line means that the getter has to stay
// silent.
struct GetterCase {
  const char* what;
  std::function<void(const NVDictionary&)> call;
  const char* line;
};

TEST(PlistGetters, MissingKeysGiveDefaultsAndOneLine) {
  NVDictionary d;
  const std::vector<GetterCase> cases = {
      {"float", [](const NVDictionary& x) { EXPECT_EQ(x.floatForKey("K"), 0); },
       "Float for key K is not available"},
      {"int", [](const NVDictionary& x) { EXPECT_EQ(x.intForKey("K"), 0); },
       "Int for key K is not available"},
      {"bool", [](const NVDictionary& x) { EXPECT_FALSE(x.boolForKey("K")); },
       "Bool for key K is not available"},
      {"string", [](const NVDictionary& x) { EXPECT_EQ(x.stringForKey("K"), ""); },
       "String for key K is not available"},
      {"array", [](const NVDictionary& x) { EXPECT_EQ(x.arrayForKey("K"), nullptr); },
       "Array for key K is not available"},
      {"point",
       [](const NVDictionary& x) {
         auto p = x.pointForKey("K");
         EXPECT_EQ(p.x, 0);
         EXPECT_EQ(p.y, 0);
       },
       "Point for key K is not available"},
      {"rect",
       [](const NVDictionary& x) {
         auto r = x.rectForKey("K");
         EXPECT_EQ(r.origin.x + r.origin.y + r.size.width + r.size.height, 0);
       },
       "Rect for key K is not available"},
      {"size",
       [](const NVDictionary& x) {
         auto s = x.sizeForKey("K");
         EXPECT_EQ(s.width + s.height, 0);
       },
       "Size for key K is not available"},
      {"dict", [](const NVDictionary& x) { EXPECT_EQ(x.dictForKey("K"), nullptr); }, nullptr},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case keeps the lines of one getter apart from those of the others.
    PrintCapture out;
    c.call(d);
    std::vector<std::string> want;
    // dictForKey is the case with no line, so its expected list stays empty.
    if (c.line) want.push_back(c.line);
    EXPECT_EQ(out.lines, want) << c.what;
  }
}

TEST(PlistGetters, ConversionsBetweenStoredTypes) {
  PrintCapture out;
  auto d =
      readDict(doc("<key>r</key>\n<integer>3.7</integer>\n<key>t</key>\n<string>2</string>\n"
                   "<key>word</key>\n<string>two</string>\n<key>bad</key>\n<real>1,5</real>\n"
                   "<key>huge</key>\n<real>1e999</real>\n<key>n</key>\n<real>4.25</real>\n"));
  // An integer element isn't truncated: 3.7 stays 3.7.
  EXPECT_DOUBLE_EQ(d->intForKey("r"), 3.7);
  EXPECT_DOUBLE_EQ(d->floatForKey("t"), 2);
  EXPECT_EQ(d->stringForKey("n"), "4.25");
  // Parsing the unusable numbers prints nothing; the complaint comes when a getter asks for them.
  EXPECT_TRUE(out.lines.empty());
  EXPECT_EQ(d->arrayForKey("t"), nullptr);
  EXPECT_EQ(d->floatForKey("word"), 0);
  EXPECT_EQ(d->floatForKey("bad"), 0);
  // 1e999 is beyond the range of a double and counts as unreadable, so the result is 0 and not
  // infinity.
  EXPECT_EQ(d->floatForKey("huge"), 0);
  // The string "2" converts to a number but not to a bool.
  EXPECT_FALSE(d->boolForKey("t"));
  EXPECT_EQ(out.lines,
            (std::vector<std::string>{
                "Object for key t is not an array", "Float for key word is not readable",
                "Float for key bad is not readable", "Float for key huge is not readable",
                "Bool for key t is not readable"}));
}

TEST(PlistValues, TableWithKeysAndObjectsKeepsOnlyScalars) {
  auto d =
      readDict(doc("<key>i</key>\n<integer>2</integer>\n<key>s</key>\n<string>x</string>\n"
                   "<key>b</key>\n<true/>\n<key>d</key>\n<dict/>\n<key>a</key>\n<array/>\n"));
  // The nested dictionary and array are left out of the table without a placeholder.
  EXPECT_EQ(d->tableWithKeysAndObjects(), (nlohmann::json{{"i", 2.0}, {"s", "x"}, {"b", true}}));
}

TEST(PlistValues, CopiesAreIndependentAndKeepSharing) {
  auto inner = NVDictionary::emptyDictionary();
  inner->setObjectForKey(NVObject(1.0, NV_OBJECT_TYPE::INT_TYPE), "v");
  auto list = NVArray::emptyArray();
  list->addObject(NVObject(inner, NV_OBJECT_TYPE::NV_DICT_TYPE));
  list->addObject(NVObject(inner, NV_OBJECT_TYPE::NV_DICT_TYPE));
  // An empty optional is ignored, so the count stays at two.
  list->addObject(std::nullopt);
  ASSERT_EQ(list->count(), 2u);
  auto copy = NVArray::initWithArray(list);
  EXPECT_NE(copy->dictAtIndex(1), inner);
  // The copy is deep but keeps the sharing: the two entries that pointed to one dictionary now
  // point to one new dictionary, not to two.
  EXPECT_EQ(copy->dictAtIndex(1), copy->dictAtIndex(2));
  inner->setObjectForKey(NVObject(9.0, NV_OBJECT_TYPE::INT_TYPE), "v");
  EXPECT_DOUBLE_EQ(copy->dictAtIndex(1)->intForKey("v"), 1);
  // Removing the list also empties the dictionary inside it, even though inner still holds a
  // pointer to it. The copy has containers of its own and keeps its contents.
  list->removeSelf();
  EXPECT_TRUE(inner->isEmpty());
  EXPECT_EQ(copy->count(), 2u);
  EXPECT_TRUE(NVDictionary::initWithDictionary(nullptr)->isEmpty());
}

// The expected pair is read as x and y for a point and as width and height for a size.
struct GeometryCase {
  const char* text;
  double a, b;
};

// The text must have both braces, exactly two finite numbers, and a comma followed by a space.
// Anything else gives zero for both: "{1.5,-2}" fails for the lack of the space, while "{ 4 , 5 }"
// passes because spaces around a number are accepted.
TEST(PlistGeometry, PointAndSizeTexts) {
  const std::vector<GeometryCase> cases = {
      {"{1.5, -2}", 1.5, -2}, {"{1.5,-2}", 0, 0},  {"{+3e2, .5}", 300, 0.5}, {"{0x10, 2}", 16, 2},
      {"{1, 2, 3}", 0, 0},    {"1, 2", 0, 0},      {"{1, 2", 0, 0},          {"{, 2}", 0, 0},
      {"{nan, 2}", 0, 0},     {"{ 4 , 5 }", 4, 5}, {"{inf, 1}", 0, 0},       {"", 0, 0},
  };
  for (const auto& c : cases) {
    auto p = nv_pointFromString(c.text);
    EXPECT_EQ(p.x, c.a) << c.text;
    EXPECT_EQ(p.y, c.b) << c.text;
    auto s = nv_sizeFromString(c.text);
    EXPECT_EQ(s.width, c.a) << c.text;
    EXPECT_EQ(s.height, c.b) << c.text;
  }
}

TEST(PlistGeometry, RectTexts) {
  auto r = nv_rectFromString("{{0, 0}, {480, 320}}");
  EXPECT_EQ(r.origin.x, 0);
  EXPECT_EQ(r.size.width, 480);
  EXPECT_EQ(r.size.height, 320);
  r = nv_rectFromString("{{-1.5, 2}, {0.25, 1e1}}");
  EXPECT_EQ(r.origin.x, -1.5);
  EXPECT_EQ(r.origin.y, 2);
  EXPECT_EQ(r.size.width, 0.25);
  EXPECT_EQ(r.size.height, 10);
  // One malformed part voids the whole rectangle: in "{{1, 2}, {3,4}}" the origin is well formed,
  // yet it comes back as zero too.
  for (const char* bad : {"{{1, 2},{3, 4}}", "{1, 2}", "{{1, 2}, {3,4}}", "{{1, 2}, {3, 4}"}) {
    r = nv_rectFromString(bad);
    EXPECT_EQ(r.origin.x + r.origin.y + r.size.width + r.size.height, 0) << bad;
  }
}

TEST(PlistGeometry, FieldValueAndNumberParsing) {
  EXPECT_EQ(nv_valueForField("<string> a </string>"), " a ");
  EXPECT_EQ(nv_valueForField("<key></key>"), "");
  // No closing tag means no value at all, which differs from the empty string of an empty element.
  EXPECT_FALSE(nv_valueForField("<string>abc").has_value());
  EXPECT_FALSE(nv_valueForField("</a>").has_value());
  // Character entities are handed back as written, not decoded.
  EXPECT_EQ(nv_valueForField("<string>&amp;</string>"), "&amp;");
  EXPECT_EQ(nv_numberValue(" -12.5 "), -12.5);
  EXPECT_EQ(nv_numberValue("5."), 5);
  for (const char* bad : {"", " ", "1e", "--1", "0x", "1 2", "abc", "nan", "infinity", "."})
    EXPECT_FALSE(nv_numberValue(bad).has_value()) << bad;
  // Short decimals are read without strtod; they must give strtod's double to the last bit.
  for (const char* text : {"0.1", "-0", "0.3", "123456789012345", "12345678901234.5",
                           "9.87654321e2", "0.000000000000001", "-7.000", "1234567890123456",
                           "3.14159265358979", "0.30000000000000004", "+42", "00012.750"}) {
    auto v = nv_numberValue(text);
    ASSERT_TRUE(v.has_value()) << text;
    double expected = std::strtod(text, nullptr);
    // Comparing bytes also tells -0 from 0, which the equality operator would treat as the same.
    EXPECT_EQ(std::memcmp(&*v, &expected, sizeof expected), 0) << text;
  }
  // The corners lie around the origin at half the size, here 2 and 1, starting at negative x and
  // positive y and going through negative y.
  EXPECT_EQ(nv_quadFromSize(4, 2), (std::vector<double>{-2, 1, -2, -1, 2, -1, 2, 1}));
  EXPECT_TRUE(nv_CheckSign(3));
  EXPECT_FALSE(nv_CheckSign(-0.5));
  EXPECT_EQ(nv_CreateEmptyTable(3), (std::vector<double>{0, 0, 0}));
  // A negative length gives an empty table.
  EXPECT_TRUE(nv_CreateEmptyTable(-4).empty());
}

TEST(PlistValues, AReplacedValueIsReleasedBeforeTheNewOneTakesItsPlace) {
  NVDictionary d;
  auto old = NVDictionary::emptyDictionary();
  auto inner = NVArray::emptyArray();
  inner->addObject(NVObject(1.0, NV_OBJECT_TYPE::INT_TYPE));
  old->setObjectForKey(NVObject(inner, NV_OBJECT_TYPE::NV_ARRAY_TYPE), "list");
  d.setObjectForKey(NVObject(old, NV_OBJECT_TYPE::NV_DICT_TYPE), "k");
  // Storing the container that is already there must not release it first, or the new entry would
  // be empty.
  d.setObjectForKey(NVObject(old, NV_OBJECT_TYPE::NV_DICT_TYPE), "k");
  EXPECT_FALSE(old->isEmpty());  // the same container stored again stays whole
  // Replacing the dictionary with another value empties it and the array inside it, although old
  // and inner still point to them.
  d.setObjectForKey(NVObject(std::string("text"), NV_OBJECT_TYPE::STRING_TYPE), "k");
  EXPECT_TRUE(old->isEmpty());
  EXPECT_EQ(inner->count(), 0u);
  EXPECT_EQ(d.stringForKey("k"), "text");
}

}  // namespace
