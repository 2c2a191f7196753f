// Level and sprite-sheet documents: the line-oriented property-list reader, its typed values and
// the geometry-text helpers every other part of the level runtime reads its settings through.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

// Every line the level runtime prints goes through here (the engine's console by default, so the
// headless trace sees it); tests and the level inspector swap the sink to collect the lines.
using NVPrintSink = std::function<void(const std::string&)>;
void nv_print(const std::string& line);
// Installs a sink and returns the previous one; an empty sink restores the engine's console.
NVPrintSink nv_setPrintSink(NVPrintSink sink);

namespace NV_OBJECT_TYPE {
constexpr int INT_TYPE = 0;
constexpr int FLOAT_TYPE = 1;
constexpr int BOOL_TYPE = 2;
constexpr int STRING_TYPE = 3;
constexpr int NV_DICT_TYPE = 4;
constexpr int NV_ARRAY_TYPE = 5;
constexpr int NV_VOID_TYPE = 6;
}  // namespace NV_OBJECT_TYPE

class NVDictionary;
class NVArray;
using NVDictionaryPtr = std::shared_ptr<NVDictionary>;
using NVArrayPtr = std::shared_ptr<NVArray>;

struct NVPoint {
  double x = 0, y = 0;
};
struct NVSize {
  double width = 0, height = 0;
};
struct NVRect {
  NVPoint origin;
  NVSize size;
};

// One typed value. A value line whose text could not be read holds nothing (monostate) under its
// element's type, so getters can tell "present but unreadable" from "missing".
class NVObject {
 public:
  using Value =
      std::variant<std::monostate, double, bool, std::string, NVDictionaryPtr, NVArrayPtr>;

  NVObject() = default;
  NVObject(Value value, int type) : m_object(std::move(value)), m_type(type) {}
  static NVObject init(Value value, int type) { return NVObject(std::move(value), type); }

  Value m_object;
  int m_type = NV_OBJECT_TYPE::NV_VOID_TYPE;

  NVDictionaryPtr dictValue() const;
  NVArrayPtr arrayValue() const;
  const std::string* stringValue() const;  // nullptr when the value is not a text
  std::optional<bool> boolValue() const;
  // Numbers as they are; texts through nv_numberValue; nothing for anything else.
  std::optional<double> floatValue() const;
  std::optional<double> intValue() const { return floatValue(); }
  bool empty() const { return std::holds_alternative<std::monostate>(m_object); }
  void removeSelf();
};

// Sequential lines of one document held in memory; a line keeps everything but its '\n'.
class NVTextFile {
 public:
  explicit NVTextFile(std::string bytes) : data_(std::move(bytes)) {}
  // Reads a whole file; nothing when it cannot be opened or is larger than any document can be.
  static std::optional<NVTextFile> open(const std::string& path);
  bool nextLine(std::string_view& line);
  bool atEnd() const { return pos_ >= data_.size(); }

 private:
  std::string data_;
  size_t pos_ = 0;
};

class NVDictionary {
 public:
  std::unordered_map<std::string, NVObject> objects;

  // Reads a dictionary body. Without an opening line, lines are skipped up to and including the
  // first one holding "<dict>"; with one, the file is taken to be just past it.
  static NVDictionaryPtr initWithContentOfFile(NVTextFile& file,
                                               std::optional<std::string_view> openingLine = {});
  static NVDictionaryPtr emptyDictionary();
  static NVDictionaryPtr initWithDictionary(const NVDictionaryPtr& other);

  void setObjectForKey(NVObject value, const std::string& key);
  const NVObject* objectForKey(const std::string& key) const;

  NVDictionaryPtr dictForKey(const std::string& key) const;
  NVArrayPtr arrayForKey(const std::string& key) const;
  double floatForKey(const std::string& key) const;
  double intForKey(const std::string& key) const;
  bool boolForKey(const std::string& key) const;
  std::string stringForKey(const std::string& key) const;
  NVPoint pointForKey(const std::string& key) const;
  NVRect rectForKey(const std::string& key) const;
  NVSize sizeForKey(const std::string& key) const;

  bool isEmpty() const { return objects.empty(); }
  std::vector<std::string> allKeys() const;
  // Numbers, booleans and texts by key; nested containers left out.
  nlohmann::json tableWithKeysAndObjects() const;
  void removeAllObjects();
  void removeSelf() { removeAllObjects(); }
};

class NVArray {
 public:
  std::vector<NVObject> objects;

  static NVArrayPtr initWithContentOfFile(NVTextFile& file,
                                          std::optional<std::string_view> openingLine = {});
  static NVArrayPtr emptyArray();
  static NVArrayPtr initWithArray(const NVArrayPtr& other);

  void addObject(std::optional<NVObject> value);
  size_t count() const { return objects.size(); }
  // Positions count from 1.
  const NVObject* objectAtIndex(long i) const;
  NVDictionaryPtr dictAtIndex(long i) const;
  NVArrayPtr arrayAtIndex(long i) const;
  NVPoint pointAtIndex(long i) const;
  void removeSelf();
};

// The text between the line's first ">" and its last "</", verbatim.
std::optional<std::string_view> nv_valueForField(std::string_view line);
// Optional surrounding blanks, a sign, decimals and an exponent, or a hexadecimal integer; never
// an infinity or not-a-number.
std::optional<double> nv_numberValue(std::string_view text);
NVPoint nv_pointFromString(std::string_view text);
NVSize nv_sizeFromString(std::string_view text);
NVRect nv_rectFromString(std::string_view text);
std::vector<double> nv_quadFromSize(double w, double h);
NVObject nv_deepcopy(const NVObject& value);
NVDictionaryPtr nv_deepcopy(const NVDictionaryPtr& value);
NVArrayPtr nv_deepcopy(const NVArrayPtr& value);
// Zero counts as positive, so a zero scale never flips a winding on its own.
bool nv_CheckSign(double n);
std::vector<double> nv_CreateEmptyTable(long n);
