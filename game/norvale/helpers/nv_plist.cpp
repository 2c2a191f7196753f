// The property-list reader: one pass over whole lines, plain substring tests, an explicit stack of
// open containers (no recursion, so no document can exhaust the call stack).
#include "game/norvale/helpers/nv_plist.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "engine/runtime/runtime.h"  // Required for: eng::print

namespace {

// Reads property-list text into a tree of dictionaries and arrays and answers typed lookups on it.
// NVTextFile holds the whole text and hands out lines; Reader sorts each line by the tags in it
// and stores values into the innermost open container, under the latest key when that is a
// dictionary. Lookups by key mostly print a line and return zero or an empty value when something
// is missing or has the wrong type, so callers need no error handling of their own. Messages pass
// through nv_print and the one sink kept here.
NVPrintSink& printSink() {
  static NVPrintSink sink;
  return sink;
}

// Containers nested deeper than this are kept empty: no level or sheet document comes close, and
// it bounds every later walk (copies, releases, node building) over the tree.
constexpr size_t kMaxDepth = 64;
// Larger files are not documents of ours; reading them would only cost memory.
constexpr uintmax_t kMaxDocumentBytes = 64u << 20;

// One bit per element text, so a line's tags fit in one mask. Reordering the bits changes which
// tag wins on a line that holds several.
enum LineTag : unsigned {
  kKey = 1u << 0,
  kString = 1u << 1,
  kReal = 1u << 2,
  kInteger = 1u << 3,
  kTrue = 1u << 4,
  kFalse = 1u << 5,
  kDictOpen = 1u << 6,
  kDictClose = 1u << 7,
  kDictEmpty = 1u << 8,
  kArrayOpen = 1u << 9,
  kArrayClose = 1u << 10,
  kArrayEmpty = 1u << 11,
};

bool startsWith(const char* p, const char* end, std::string_view s) {
  // The length is compared first, so memcmp never reads past the end of the line.
  return static_cast<size_t>(end - p) >= s.size() && std::memcmp(p, s.data(), s.size()) == 0;
}

// Which of the twelve element texts occur anywhere in the line, in one scan over its '<'s. The
// bit order is the dictionary's order of precedence.
unsigned classify(std::string_view line) {
  unsigned mask = 0;
  const char* p = line.data();
  const char* end = p + line.size();
  while (p < end) {
    p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
    if (!p) break;
    const char* q = p + 1;
    // A '<' as the very last character has nothing after it to look at.
    if (q < end) {
      switch (*q) {
        case 'k':
          if (startsWith(p, end, "<key>")) mask |= kKey;
          break;
        case 's':
          if (startsWith(p, end, "<string>")) mask |= kString;
          break;
        case 'r':
          if (startsWith(p, end, "<real>")) mask |= kReal;
          break;
        case 'i':
          if (startsWith(p, end, "<integer>")) mask |= kInteger;
          break;
        case 't':
          if (startsWith(p, end, "<true/>")) mask |= kTrue;
          break;
        case 'f':
          if (startsWith(p, end, "<false/>")) mask |= kFalse;
          break;
        case 'd':
          // The two texts differ in their sixth character, so a single '<' can set only one of the
          // bits.
          if (startsWith(p, end, "<dict>")) mask |= kDictOpen;
          if (startsWith(p, end, "<dict/>")) mask |= kDictEmpty;
          break;
        case 'a':
          if (startsWith(p, end, "<array>")) mask |= kArrayOpen;
          if (startsWith(p, end, "<array/>")) mask |= kArrayEmpty;
          break;
        case '/':
          if (startsWith(p, end, "</dict>")) mask |= kDictClose;
          if (startsWith(p, end, "</array>")) mask |= kArrayClose;
          break;
        default:
          break;
      }
    }
    p = q;
  }
  return mask;
}

// Picks the winning tag: a mask of 6, string and real together, gives 2, the string. Adding 1 to
// the complement is negation in unsigned arithmetic.
unsigned lowestBit(unsigned m) { return m & (~m + 1); }

// A line without a closing tag still gives an object of string type, so its key is present in the
// dictionary even though there is no text.
NVObject textValue(std::string_view line) {
  auto v = nv_valueForField(line);
  if (!v) return NVObject({}, NV_OBJECT_TYPE::STRING_TYPE);
  return NVObject(std::string(*v), NV_OBJECT_TYPE::STRING_TYPE);
}

// Text that isn't a number also keeps its typed object, here without a number, so the key doesn't
// vanish.
NVObject numberValue(std::string_view line, int type) {
  auto v = nv_valueForField(line);
  std::optional<double> n = v ? nv_numberValue(*v) : std::nullopt;
  if (!n) return NVObject({}, type);
  return NVObject(*n, type);
}

// One open container on the reader's stack. A frame with neither pointer is read and dropped (a
// value without a key, or a container nested too deeply).
struct Frame {
  // Neither pointer owns its container. The parent container, or the caller for the root, keeps it
  // alive while the frame is open.
  NVDictionary* dict = nullptr;
  NVArray* array = nullptr;
  // Also set for dropped frames, so that their lines are still handled by the right rules and
  // their closing tag is recognised.
  bool isDict = true;
  // Stays set after a value is stored: a second value with no key of its own replaces the first.
  std::optional<std::string> key;
};

class Reader {
 public:
  explicit Reader(NVTextFile& file) : file_(file) {}

  // Stops when the root container closes, leaving the file at the line after it, or when the text
  // runs out. A document cut short keeps what was read so far.
  void read(Frame root) {
    stack_.push_back(std::move(root));
    std::string_view line;
    while (!stack_.empty() && file_.nextLine(line)) {
      unsigned mask = classify(line);
      // Lines without a known tag, such as the XML header or blank lines, are passed over.
      if (!mask) continue;
      if (stack_.back().isDict)
        dictLine(line, mask);
      else
        arrayLine(line, mask);
    }
  }

 private:
  void dictLine(std::string_view line, unsigned mask) {
    unsigned tag = lowestBit(mask);
    // This reference must not be used after value(), which may push a frame and move the stack's
    // memory.
    Frame& f = stack_.back();
    switch (tag) {
      // A key line that can't be read clears the key, so the value after it is dropped instead of
      // being filed under the previous key.
      case kKey: {
        auto v = nv_valueForField(line);
        if (v && f.key)
          f.key->assign(v->data(), v->size());  // keeps the buffer of the previous key
        else if (v)
          f.key.emplace(*v);
        else
          f.key.reset();
        return;
      }
      case kDictClose:
        stack_.pop_back();
        return;
      // Reported and otherwise ignored; the dictionary stays open.
      case kArrayClose:
        nv_print("ERROR: End of array cannot be in a dictionary");
        return;
      default:
        value(tag, line);
    }
  }

  void arrayLine(std::string_view line, unsigned mask) {
    // Keys and dictionary ends mean nothing inside an array. They are masked out before the lowest
    // bit is taken, since they would hide a value: key and string together make 3, and masking
    // leaves 2, the string.
    unsigned rest = mask & ~(kKey | kDictClose);
    if (!rest) {
      if (mask & kDictClose) nv_print("ERROR: Can't have end of dict in an array.");
      return;
    }
    unsigned tag = lowestBit(rest);
    if (tag == kArrayClose) {
      stack_.pop_back();
      return;
    }
    value(tag, line);
  }

  void value(unsigned tag, std::string_view line) {
    using namespace NV_OBJECT_TYPE;
    switch (tag) {
      case kString:
        store(textValue(line));
        break;
      case kReal:
        store(numberValue(line, FLOAT_TYPE));
        break;
      // Integers and reals are both held as double; only the type tag keeps them apart.
      case kInteger:
        store(numberValue(line, INT_TYPE));
        break;
      case kTrue:
        store(NVObject(true, BOOL_TYPE));
        break;
      case kFalse:
        store(NVObject(false, BOOL_TYPE));
        break;
      // An empty element has no closing line, so it is stored without opening a frame. The same
      // holds for empty arrays.
      case kDictEmpty:
        store(NVObject(NVDictionary::emptyDictionary(), NV_DICT_TYPE));
        break;
      case kArrayEmpty:
        store(NVObject(NVArray::emptyArray(), NV_ARRAY_TYPE));
        break;
      case kDictOpen:
      case kArrayOpen:
        open(tag == kDictOpen);
        break;
      default:
        break;
    }
  }

  // Stores into the innermost container; returns whether the value was kept.
  bool store(NVObject obj) {
    Frame& f = stack_.back();
    if (f.isDict) {
      // The frame is being dropped, and its values go with it.
      if (!f.dict) return false;
      if (!f.key) return false;  // a value before any key belongs to nothing
      f.dict->setObjectForKey(std::move(obj), *f.key);
      return true;
    }
    if (!f.array) return false;
    f.array->objects.push_back(std::move(obj));
    return true;
  }

  // The new frame is pushed even when its content is dropped. Otherwise its closing line would
  // close the parent instead.
  void open(bool isDict) {
    Frame child;
    child.isDict = isDict;
    // The root counts as one level: a container opened while 64 frames are on the stack is stored,
    // but stays empty.
    bool deep = stack_.size() >= kMaxDepth;
    // The message appears once per reader, however many containers are too deep.
    if (deep && !warnedDepth_) {
      nv_print("Norvale: document nests deeper than 64 levels; the deeper part is left out");
      warnedDepth_ = true;
    }
    if (isDict) {
      auto d = NVDictionary::emptyDictionary();
      // Stored first, so that the parent shares ownership before the plain pointer is taken. If
      // the parent didn't keep it, the pointer stays null and the content is skipped.
      if (store(NVObject(d, NV_OBJECT_TYPE::NV_DICT_TYPE)) && !deep) child.dict = d.get();
    } else {
      auto a = NVArray::emptyArray();
      if (store(NVObject(a, NV_OBJECT_TYPE::NV_ARRAY_TYPE)) && !deep) child.array = a.get();
    }
    stack_.push_back(std::move(child));
  }

  NVTextFile& file_;
  std::vector<Frame> stack_;
  bool warnedDepth_ = false;
};

// Uses up the line that holds the tag, so reading goes on with the line after it.
bool skipTo(NVTextFile& file, std::string_view tag) {
  std::string_view line;
  while (file.nextLine(line))
    if (line.find(tag) != std::string_view::npos) return true;
  return false;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for anything that isn't a hexadecimal digit, which callers must test before they use
// the value.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Maps the address of each source container to its copy. A container that is reached twice is
// copied once, so shared parts of the tree are shared in the copy too.
struct CopyMemo {
  std::unordered_map<const void*, std::shared_ptr<void>> seen;
};

NVObject copyObject(const NVObject& v, CopyMemo& memo);

NVDictionaryPtr copyDict(const NVDictionaryPtr& src, CopyMemo& memo) {
  if (!src) return nullptr;
  auto it = memo.seen.find(src.get());
  if (it != memo.seen.end()) return std::static_pointer_cast<NVDictionary>(it->second);
  auto out = NVDictionary::emptyDictionary();
  // Recorded before the children are copied, so a container that contains itself finds its own
  // copy instead of recursing without end.
  memo.seen[src.get()] = out;
  out->objects.reserve(src->objects.size());
  for (const auto& [k, v] : src->objects) out->objects.emplace(k, copyObject(v, memo));
  return out;
}

NVArrayPtr copyArray(const NVArrayPtr& src, CopyMemo& memo) {
  if (!src) return nullptr;
  auto it = memo.seen.find(src.get());
  if (it != memo.seen.end()) return std::static_pointer_cast<NVArray>(it->second);
  auto out = NVArray::emptyArray();
  // As for dictionaries, the copy must be known before its elements are visited.
  memo.seen[src.get()] = out;
  out->objects.reserve(src->objects.size());
  for (const auto& v : src->objects) out->objects.push_back(copyObject(v, memo));
  return out;
}

// Containers are copied in depth with their type tag; plain values are simply copied.
NVObject copyObject(const NVObject& v, CopyMemo& memo) {
  if (auto d = std::get_if<NVDictionaryPtr>(&v.m_object))
    return NVObject(copyDict(*d, memo), v.m_type);
  if (auto a = std::get_if<NVArrayPtr>(&v.m_object)) return NVObject(copyArray(*a, memo), v.m_type);
  return v;
}

std::string numberText(double n) {
  // The longest text "%.14g" can produce, with sign, point and a three-digit exponent, fits well
  // within 32 characters. 3.0 becomes "3" and 0.1 stays "0.1".
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14g", n);
  return buf;
}

}  // namespace

void nv_print(const std::string& line) {
  if (printSink())
    printSink()(line);
  else
    eng::print(line);
}

// Hands back the old sink so that the caller can put it in place again later.
NVPrintSink nv_setPrintSink(NVPrintSink sink) {
  NVPrintSink old = std::move(printSink());
  printSink() = std::move(sink);
  return old;
}

// ---- NVObject

NVDictionaryPtr NVObject::dictValue() const {
  // Goes by the value held, not by m_type, so an object whose tag and content disagree gives null.
  auto p = std::get_if<NVDictionaryPtr>(&m_object);
  return p ? *p : nullptr;
}

NVArrayPtr NVObject::arrayValue() const {
  auto p = std::get_if<NVArrayPtr>(&m_object);
  return p ? *p : nullptr;
}

// The pointer leads into this object and is good only until the object changes or is destroyed.
const std::string* NVObject::stringValue() const { return std::get_if<std::string>(&m_object); }

std::optional<bool> NVObject::boolValue() const {
  auto p = std::get_if<bool>(&m_object);
  if (!p) return std::nullopt;
  return *p;
}

// Texts are read as numbers too, so a string "1.5" gives 1.5. A bool gives nothing.
std::optional<double> NVObject::floatValue() const {
  if (auto n = std::get_if<double>(&m_object)) return *n;
  if (auto s = std::get_if<std::string>(&m_object)) return nv_numberValue(*s);
  return std::nullopt;
}

// Empties the container itself and not just this reference to it: others who hold the same array
// see it empty as well. m_type keeps its old value.
void NVObject::removeSelf() {
  if (auto d = dictValue()) d->removeSelf();
  if (auto a = arrayValue()) a->removeSelf();
  m_object = std::monostate{};
}

// ---- NVTextFile

std::optional<NVTextFile> NVTextFile::open(const std::string& path) {
  std::error_code ec;
  // With the error code passed in, a missing or unreadable path makes this false instead of
  // throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxDocumentBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // Cut to the bytes actually read, in case the file became shorter after its size was taken.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return NVTextFile(std::move(bytes));
}

// The view leads into the file's own text and must not outlive it. Line breaks are left out:
// "a\n\nb" gives "a", an empty line and "b". A break at the very end doesn't add an empty line.
bool NVTextFile::nextLine(std::string_view& line) {
  if (pos_ >= data_.size()) return false;
  const char* start = data_.data() + pos_;
  size_t left = data_.size() - pos_;
  auto nl = static_cast<const char*>(std::memchr(start, '\n', left));
  size_t len = nl ? static_cast<size_t>(nl - start) : left;
  line = std::string_view(start, len);
  pos_ += len + (nl ? 1 : 0);
  return true;
}

// ---- NVDictionary

NVDictionaryPtr NVDictionary::initWithContentOfFile(NVTextFile& file,
                                                    std::optional<std::string_view> openingLine) {
  auto d = emptyDictionary();
  // A given opening line means the caller has already read past the tag, so searching again would
  // skip to a nested dictionary. If the tag is never found, the result is an empty dictionary, not
  // null.
  if (!openingLine && !skipTo(file, "<dict>")) return d;
  Frame root;
  root.dict = d.get();
  Reader(file).read(std::move(root));
  return d;
}

NVDictionaryPtr NVDictionary::emptyDictionary() { return std::make_shared<NVDictionary>(); }

// Null becomes an empty dictionary here, whereas nv_deepcopy passes null through.
NVDictionaryPtr NVDictionary::initWithDictionary(const NVDictionaryPtr& other) {
  if (!other) return emptyDictionary();
  return nv_deepcopy(other);
}

void NVDictionary::setObjectForKey(NVObject value, const std::string& key) {
  // One hash for a new key; try_emplace leaves `value` alone when the key is already there.
  auto [it, added] = objects.try_emplace(key, std::move(value));
  if (added) return;
  // The replaced value is released first, unless it is the very container stored again.
  const bool same = (it->second.dictValue() && it->second.dictValue() == value.dictValue()) ||
                    (it->second.arrayValue() && it->second.arrayValue() == value.arrayValue());
  // Without this test, storing a container again under its own key would empty it just before it
  // is put back.
  if (!same) it->second.removeSelf();
  it->second = std::move(value);
}

// The pointer leads into the map; don't keep it past a change to that key.
const NVObject* NVDictionary::objectForKey(const std::string& key) const {
  auto it = objects.find(key);
  return it == objects.end() ? nullptr : &it->second;
}

// A missing key is silent here, unlike in the other typed lookups; only a value that isn't a
// dictionary prints a line.
NVDictionaryPtr NVDictionary::dictForKey(const std::string& key) const {
  auto o = objectForKey(key);
  if (!o) return nullptr;
  auto d = o->dictValue();
  if (!d) nv_print("Dictionary for key " + key + " is not readable");
  return d;
}

// The message goes by the type tag, but the result depends on the value held and is null when that
// isn't an array.
NVArrayPtr NVDictionary::arrayForKey(const std::string& key) const {
  auto o = objectForKey(key);
  if (!o) {
    nv_print("Array for key " + key + " is not available");
    return nullptr;
  }
  if (o->m_type != NV_OBJECT_TYPE::NV_ARRAY_TYPE)
    nv_print("Object for key " + key + " is not an array");
  return o->arrayValue();
}

// Zero can mean a stored 0, a missing key or unreadable text; only the printed line tells them
// apart.
double NVDictionary::floatForKey(const std::string& key) const {
  auto o = objectForKey(key);
  if (!o) {
    nv_print("Float for key " + key + " is not available");
    return 0;
  }
  auto n = o->floatValue();
  if (!n) {
    nv_print("Float for key " + key + " is not readable");
    return 0;
  }
  return *n;
}

// The result is a double like that of floatForKey, with 0 after a printed line when there is no
// value.
double NVDictionary::intForKey(const std::string& key) const {
  auto o = objectForKey(key);
  if (!o) {
    nv_print("Int for key " + key + " is not available");
    return 0;
  }
  auto n = o->intValue();
  if (!n) {
    nv_print("Int for key " + key + " is not readable");
    return 0;
  }
  return *n;
}

// Accepts stored booleans only: a number 1 or a text "true" prints a line and gives false.
bool NVDictionary::boolForKey(const std::string& key) const {
  auto o = objectForKey(key);
  if (!o) {
    nv_print("Bool for key " + key + " is not available");
    return false;
  }
  auto b = o->boolValue();
  if (!b) {
    nv_print("Bool for key " + key + " is not readable");
    return false;
  }
  return *b;
}

// Numbers are turned into text, so an integer 3 reads as "3". Booleans and containers count as
// unreadable.
std::string NVDictionary::stringForKey(const std::string& key) const {
  auto o = objectForKey(key);
  if (!o) {
    nv_print("String for key " + key + " is not available");
    return {};
  }
  if (auto s = o->stringValue()) return *s;
  if (auto n = std::get_if<double>(&o->m_object)) return numberText(*n);
  nv_print("String for key " + key + " is not readable");
  return {};
}

// Expects text such as "{1, 2}". A text of another form gives the default point without a message,
// since the parser itself prints nothing.
NVPoint NVDictionary::pointForKey(const std::string& key) const {
  auto o = objectForKey(key);
  if (!o) {
    nv_print("Point for key " + key + " is not available");
    return {};
  }
  auto s = o->stringValue();
  if (!s) {
    nv_print("Point for key " + key + " is not readable");
    return {};
  }
  return nv_pointFromString(*s);
}

NVRect NVDictionary::rectForKey(const std::string& key) const {
  auto o = objectForKey(key);
  if (!o) {
    nv_print("Rect for key " + key + " is not available");
    return {};
  }
  auto s = o->stringValue();
  if (!s) {
    nv_print("Rect for key " + key + " is not readable");
    return {};
  }
  return nv_rectFromString(*s);
}

NVSize NVDictionary::sizeForKey(const std::string& key) const {
  auto o = objectForKey(key);
  if (!o) {
    nv_print("Size for key " + key + " is not available");
    return {};
  }
  auto s = o->stringValue();
  if (!s) {
    nv_print("Size for key " + key + " is not readable");
    return {};
  }
  return nv_sizeFromString(*s);
}

// The keys come in the map's own order; sort them where the order matters.
std::vector<std::string> NVDictionary::allKeys() const {
  std::vector<std::string> keys;
  keys.reserve(objects.size());
  for (const auto& kv : objects) keys.push_back(kv.first);
  return keys;
}

// Takes in only numbers, booleans and texts. Nested containers are left out, and so are values
// that lack content of their tagged type. Integers come out as floating-point numbers, since that
// is how they are held.
nlohmann::json NVDictionary::tableWithKeysAndObjects() const {
  using namespace NV_OBJECT_TYPE;
  auto out = nlohmann::json::object();
  for (const auto& [k, v] : objects) {
    if (v.m_type == INT_TYPE || v.m_type == FLOAT_TYPE) {
      if (auto n = v.floatValue()) out[k] = *n;
    } else if (v.m_type == BOOL_TYPE) {
      if (auto b = v.boolValue()) out[k] = *b;
    } else if (v.m_type == STRING_TYPE) {
      if (auto s = v.stringValue()) out[k] = *s;
    }
  }
  return out;
}

void NVDictionary::removeAllObjects() {
  // Contained values are emptied first, so a container shared with another holder is cleared there
  // too.
  for (auto& kv : objects) kv.second.removeSelf();
  objects.clear();
}

// ---- NVArray

NVArrayPtr NVArray::initWithContentOfFile(NVTextFile& file,
                                          std::optional<std::string_view> openingLine) {
  auto a = emptyArray();
  if (!openingLine && !skipTo(file, "<array>")) return a;
  Frame root;
  // Makes the reader treat the lines under the root as array elements, which need no keys.
  root.isDict = false;
  root.array = a.get();
  Reader(file).read(std::move(root));
  return a;
}

NVArrayPtr NVArray::emptyArray() { return std::make_shared<NVArray>(); }

NVArrayPtr NVArray::initWithArray(const NVArrayPtr& other) {
  if (!other) return emptyArray();
  return nv_deepcopy(other);
}

// No value adds no element, so the elements after it move up and no gap is left.
void NVArray::addObject(std::optional<NVObject> value) {
  if (value) objects.push_back(std::move(*value));
}

// Positions start at 1. With three elements, 1 to 3 are valid, while 0, 4 and negative numbers
// give null. The sign is tested before the cast, which would turn a negative number into a huge
// one.
const NVObject* NVArray::objectAtIndex(long i) const {
  if (i < 1 || static_cast<size_t>(i) > objects.size()) return nullptr;
  return &objects[static_cast<size_t>(i - 1)];
}

NVDictionaryPtr NVArray::dictAtIndex(long i) const {
  auto o = objectAtIndex(i);
  return o ? o->dictValue() : nullptr;
}

NVArrayPtr NVArray::arrayAtIndex(long i) const {
  auto o = objectAtIndex(i);
  return o ? o->arrayValue() : nullptr;
}

// A missing element and one that isn't a text both give the default point, without a message.
NVPoint NVArray::pointAtIndex(long i) const {
  auto o = objectAtIndex(i);
  auto s = o ? o->stringValue() : nullptr;
  return s ? nv_pointFromString(*s) : NVPoint{};
}

void NVArray::removeSelf() {
  for (auto& o : objects) o.removeSelf();
  objects.clear();
}

// ---- helpers

std::optional<std::string_view> nv_valueForField(std::string_view line) {
  // Takes what lies between the first '>' and the last "</": in "<key>a</key>" these are at 4 and
  // 6, which leaves "a". Entities such as "&amp;" stay as written. The view shares the line's
  // memory.
  size_t open = line.find('>');
  if (open == std::string_view::npos) return std::nullopt;
  size_t close = line.rfind("</");
  // Covers a lone closing tag such as "</dict>", where "</" comes before the '>'.
  if (close == std::string_view::npos || close <= open) return std::nullopt;
  return line.substr(open + 1, close - open - 1);
}

// Accepts an optional sign, then a decimal number with an optional exponent or a hexadecimal
// integer, with blanks around it. The whole text has to fit: anything left over gives no value.
std::optional<double> nv_numberValue(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  if (b == e) return std::nullopt;
  std::string_view t = text.substr(b, e - b);
  size_t i = 0;
  bool negative = false;
  if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
  // Hexadecimal: "0x1F" gives 1 * 16 + 15 = 31. Exponents and fractions aren't accepted in this
  // form.
  if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    i += 2;
    if (i == t.size()) return std::nullopt;
    double v = 0;
    for (; i < t.size(); ++i) {
      int d = hexDigit(t[i]);
      if (d < 0) return std::nullopt;
      v = v * 16 + d;
    }
    // A very long run of hex digits can grow to infinity, which counts as unreadable.
    if (!std::isfinite(v)) return std::nullopt;
    return negative ? -v : v;
  }
  size_t digits = 0, fraction = 0;
  // May wrap around for very long numbers. That does no harm, since the value is used only when
  // there are at most 15 digits.
  uint64_t mantissa = 0;
  while (i < t.size() && isDigit(t[i])) mantissa = mantissa * 10 + (t[i++] - '0'), ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i]))
      mantissa = mantissa * 10 + (t[i++] - '0'), ++digits, ++fraction;
  }
  // Refuses a lone sign or point, while "5." and ".5" both pass.
  if (!digits) return std::nullopt;
  if (i == t.size() && digits <= 15) {
    // Both the digits and the power of ten are exact doubles, so one division rounds exactly as
    // strtod does; documents are full of such numbers.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // "-12.50" gives mantissa 1250 and two fraction digits, so 1250 / 100 = 12.5, negated below.
    // fraction can't exceed digits, which is at most 15 here, so the index stays inside the table.
    double v = static_cast<double>(mantissa) / kPow10[fraction];
    return negative ? -v : v;
  }
  // Only the form of the exponent is checked here; strtod works out the value below.
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++expDigits;
    if (!expDigits) return std::nullopt;
  }
  // Text after the number, as in "12px", makes the whole text unreadable.
  if (i != t.size()) return std::nullopt;
  // strtod wants a terminated text; short numbers stay on the stack.
  char small[64];
  std::string big;
  const char* s;
  // Strictly smaller, which leaves room for the terminator: at most 63 characters use the stack
  // buffer.
  if (t.size() < sizeof small) {
    std::memcpy(small, t.data(), t.size());
    small[t.size()] = '\0';
    s = small;
  } else {
    big.assign(t);
    s = big.c_str();
  }
  double v = std::strtod(s, nullptr);
  // Too large a number, such as "1e999", comes back from strtod as infinity and is refused.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

namespace {

// Reads "{3, 4}" as 3 and 4. The separator must be a comma and a space. a and b are written only
// when both halves are numbers, so a failure leaves them as they were.
bool pairFromString(std::string_view text, double& a, double& b) {
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return false;
  std::string_view inner = text.substr(1, text.size() - 2);
  size_t sep = inner.rfind(", ");
  if (sep == std::string_view::npos) return false;
  auto x = nv_numberValue(inner.substr(0, sep));
  auto y = nv_numberValue(inner.substr(sep + 2));
  if (!x || !y) return false;
  a = *x;
  b = *y;
  return true;
}

}  // namespace

NVPoint nv_pointFromString(std::string_view text) {
  NVPoint p;
  if (!pairFromString(text, p.x, p.y)) p = {};
  return p;
}

NVSize nv_sizeFromString(std::string_view text) {
  NVSize s;
  if (!pairFromString(text, s.width, s.height)) s = {};
  return s;
}

// For "{{1, 2}, {3, 4}}" the inner text is "{1, 2}, {3, 4}" and the separator is found at 5. The
// first 6 characters give "{1, 2}", and the part from 8 on gives "{3, 4}".
NVRect nv_rectFromString(std::string_view text) {
  NVRect r;
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return r;
  std::string_view inner = text.substr(1, text.size() - 2);
  size_t sep = inner.rfind("}, {");
  if (sep == std::string_view::npos) return r;
  // The origin may already be filled when the size fails, so a fresh rectangle is returned rather
  // than a half-read one.
  if (!pairFromString(inner.substr(0, sep + 1), r.origin.x, r.origin.y) ||
      !pairFromString(inner.substr(sep + 3), r.size.width, r.size.height))
    return NVRect{};
  return r;
}

// Four corners around the origin as flat x, y pairs. A 4 by 2 box gives (-2, 1), (-2, -1), (2,
// -1), (2, 1).
std::vector<double> nv_quadFromSize(double w, double h) {
  return {-w / 2, h / 2, -w / 2, -h / 2, w / 2, -h / 2, w / 2, h / 2};
}

// Each call starts with a fresh memo: sharing is kept within one copy, but two calls give two
// separate trees.
NVObject nv_deepcopy(const NVObject& value) {
  CopyMemo memo;
  return copyObject(value, memo);
}

NVDictionaryPtr nv_deepcopy(const NVDictionaryPtr& value) {
  CopyMemo memo;
  return copyDict(value, memo);
}

NVArrayPtr nv_deepcopy(const NVArrayPtr& value) {
  CopyMemo memo;
  return copyArray(value, memo);
}

// Zero counts as positive; NaN gives false.
bool nv_CheckSign(double n) { return n >= 0; }

// A count of zero or less gives an empty table, since a negative number cast to size_t would ask
// for a huge one.
std::vector<double> nv_CreateEmptyTable(long n) {
  return std::vector<double>(n > 0 ? static_cast<size_t>(n) : 0, 0.0);
}
