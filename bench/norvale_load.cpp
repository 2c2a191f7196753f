// Reading and building a level document of about 1 MB, beside pugixml parsing the same bytes and
// walking its tree into the same values.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>

#include "engine/media/picture.h"  // Required for: the sheet picture the sprites are cut from
#include "engine/physics/physics.h"
#include "game/norvale/helpers/nv_level_context.h"
#include "game/norvale/helpers/nv_plist.h"
#include "game/norvale/helpers/px_document_loader.h"
#include "game/norvale/nodes/norvale_loader.h"
#include "game/norvale/nodes/nv_layer.h"

namespace {

// A course-like document: a main layer of sprites with polygon bodies and of curves.
std::string makeLevel(int sprites, int curves) {
  std::string s;
  // With the 680 sprites and 230 curves that level() asks for, the text comes to about a million
  // bytes, so this one reservation holds it without the string growing as blocks are appended.
  s.reserve(1 << 20);
  // Each formatted block has to fit here, terminator included, because snprintf cuts longer text
  // and its result is not read. The longest is the second curve block, at just under 500
  // characters, so adding keys there means enlarging the buffer.
  char buf[512];
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  s += "\t<key>Author</key>\n\t<string>Orrin Tavel</string>\n";
  s += "\t<key>CreatedWith</key>\n\t<string>Norvale</string>\n";
  s += "\t<key>ScenePreference</key>\n\t<dict>\n\t\t<key>GameWorld</key>\n"
       "\t\t<string>{{0, 0}, {4000, 320}}</string>\n\t\t<key>BackgroundColor</key>\n"
       "\t\t<string>{{0.1, 0.2}, {0.3, 0}}</string>\n\t\t<key>SafeFrame</key>\n"
       "\t\t<string>{480, 320}</string>\n\t</dict>\n";
  s += "\t<key>JOINTS_INFO</key>\n\t<array/>\n\t<key>PARALLAX_INFO</key>\n\t<array/>\n";
  s += "\t<key>NODES_INFO</key>\n\t<array>\n\t\t<dict>\n\t\t\t<key>NodeType</key>\n"
       "\t\t\t<string>NVLayer</string>\n\t\t\t<key>UniqueName</key>\n"
       "\t\t\t<string>MAIN_LAYER</string>\n\t\t\t<key>Children</key>\n\t\t\t<array>\n";
  for (int i = 0; i < sprites; ++i) {
    std::snprintf(
        buf, sizeof buf,
        "\t\t\t\t<dict>\n\t\t\t\t\t<key>NodeType</key>\n\t\t\t\t\t<string>NVSprite</string>\n"
        "\t\t\t\t\t<key>UniqueName</key>\n\t\t\t\t\t<string>sprite_%d</string>\n"
        "\t\t\t\t\t<key>PXSpriteName</key>\n\t\t\t\t\t<string>box</string>\n"
        "\t\t\t\t\t<key>PXSheetName</key>\n\t\t\t\t\t<string>objects</string>\n"
        "\t\t\t\t\t<key>PXSceneName</key>\n\t\t\t\t\t<string>objects.pxs</string>\n"
        "\t\t\t\t\t<key>SheetImage</key>\n\t\t\t\t\t<string>objects.png</string>\n",
        i);
    s += buf;
    // The values vary with the index so that the number parsing sees different text. Sprite 400
    // gets position {1200.5, 100}, angle 40.25 and tag 1, from 400 * 3, 100 + 400 % 50, 400 % 360
    // and 400 % 3.
    std::snprintf(buf, sizeof buf,
                  "\t\t\t\t\t<key>TextureProperties</key>\n\t\t\t\t\t<dict>\n"
                  "\t\t\t\t\t\t<key>Position</key>\n\t\t\t\t\t\t<string>{%d.5, %d}</string>\n"
                  "\t\t\t\t\t\t<key>Scale</key>\n\t\t\t\t\t\t<string>{1, 1}</string>\n"
                  "\t\t\t\t\t\t<key>Angle</key>\n\t\t\t\t\t\t<real>%d.25</real>\n"
                  "\t\t\t\t\t\t<key>FlipX</key>\n\t\t\t\t\t\t<false/>\n"
                  "\t\t\t\t\t\t<key>Tag</key>\n\t\t\t\t\t\t<integer>%d</integer>\n"
                  "\t\t\t\t\t</dict>\n",
                  i * 3, 100 + i % 50, i % 360, i % 3);
    s += buf;
    // This block has no value to fill in, so it is appended directly; at over 512 characters it
    // would not fit buf. Its one fixture is a box of 16 by 8 around the origin, given by its four
    // corners.
    s += "\t\t\t\t\t<key>PhysicProperties</key>\n\t\t\t\t\t<dict>\n"
         "\t\t\t\t\t\t<key>Type</key>\n\t\t\t\t\t\t<integer>0</integer>\n"
         "\t\t\t\t\t\t<key>PX_ComplexShapes</key>\n\t\t\t\t\t\t<array>\n\t\t\t\t\t\t\t<dict>\n"
         "\t\t\t\t\t\t\t\t<key>Density</key>\n\t\t\t\t\t\t\t\t<real>1.5</real>\n"
         "\t\t\t\t\t\t\t\t<key>Friction</key>\n\t\t\t\t\t\t\t\t<real>0.3</real>\n"
         "\t\t\t\t\t\t\t\t<key>Fixture</key>\n\t\t\t\t\t\t\t\t<array>\n\t\t\t\t\t\t\t\t\t<array>\n"
         "\t\t\t\t\t\t\t\t\t\t<string>{-8, -4}</string>\n\t\t\t\t\t\t\t\t\t\t<string>{8, "
         "-4}</string>\n"
         "\t\t\t\t\t\t\t\t\t\t<string>{8, 4}</string>\n\t\t\t\t\t\t\t\t\t\t<string>{-8, "
         "4}</string>\n"
         "\t\t\t\t\t\t\t\t\t</array>\n\t\t\t\t\t\t\t\t</array>\n\t\t\t\t\t\t\t</dict>\n"
         "\t\t\t\t\t\t</array>\n\t\t\t\t\t</dict>\n\t\t\t\t</dict>\n";
  }
  for (int i = 0; i < curves; ++i) {
    // Kept as a double because the block below prints it with %g. The largest value is 23000, the
    // end of curve 229, which %g writes without an exponent. Each curve ends where the next
    // starts: curve 2 runs from 200 to 300 and curve 3 begins at 300.
    double x = i * 100;
    std::snprintf(
        buf, sizeof buf,
        "\t\t\t\t<dict>\n\t\t\t\t\t<key>NodeType</key>\n\t\t\t\t\t<string>NVBezier</string>\n"
        "\t\t\t\t\t<key>TextureProperties</key>\n\t\t\t\t\t<dict>\n"
        "\t\t\t\t\t\t<key>UniqueName</key>\n\t\t\t\t\t\t<string>curve_%d</string>\n"
        "\t\t\t\t\t\t<key>IsDrawable</key>\n\t\t\t\t\t\t<true/>\n"
        "\t\t\t\t\t\t<key>Curves</key>\n\t\t\t\t\t\t<array>\n\t\t\t\t\t\t\t<dict>\n",
        i);
    s += buf;
    std::snprintf(
        buf, sizeof buf,
        "\t\t\t\t\t\t\t\t<key>StartPoint</key>\n\t\t\t\t\t\t\t\t<string>{%g, 300}</string>\n"
        "\t\t\t\t\t\t\t\t<key>StartControlPoint</key>\n\t\t\t\t\t\t\t\t<string>{%g, 250}</string>\n"
        "\t\t\t\t\t\t\t\t<key>EndControlPoint</key>\n\t\t\t\t\t\t\t\t<string>{%g, 250}</string>\n"
        "\t\t\t\t\t\t\t\t<key>EndPoint</key>\n\t\t\t\t\t\t\t\t<string>{%g, 300}</string>\n"
        "\t\t\t\t\t\t\t</dict>\n\t\t\t\t\t\t</array>\n\t\t\t\t\t</dict>\n"
        "\t\t\t\t\t<key>PhysicsProperties</key>\n\t\t\t\t\t<dict>\n"
        "\t\t\t\t\t\t<key>Type</key>\n\t\t\t\t\t\t<integer>0</integer>\n"
        "\t\t\t\t\t\t<key>Friction</key>\n\t\t\t\t\t\t<real>0.8</real>\n"
        "\t\t\t\t\t</dict>\n\t\t\t\t</dict>\n",
        x, x + 30, x + 70, x + 100);
    s += buf;
  }
  s += "\t\t\t</array>\n\t\t</dict>\n\t</array>\n</dict>\n</plist>\n";
  return s;
}

// A sprite-sheet document with the sheet the level's sprites name, among a few neighbours.
std::string sheetDocument() {
  // The sheet name and image name must match the PXSheetName and SheetImage that makeLevel writes
  // into each sprite, and the size must match the picture that BM_LoadAndBuildLevel saves.
  std::string s =
      "<plist version=\"1.0\">\n<dict>\n<key>SHEETS_INFO</key>\n<array>\n<dict>\n"
      "<key>SheetName</key>\n<string>objects</string>\n"
      "<key>SheetImage</key>\n<string>objects.png</string>\n"
      "<key>NpotSize</key>\n<string>{64, 32}</string>\n"
      "<key>Sheet_Sprites_Info</key>\n<dict>\n";
  const char* names[] = {"box", "wheel", "crate", "rock", "post", "sign"};
  // Lays six 8 by 8 frames side by side: box at x 0, wheel at 8, and so on to sign at 40, which
  // ends at 48 and so stays inside the 64-wide sheet. The level's sprites use only box.
  for (int i = 0; i < 6; ++i) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "<key>%s</key>\n<dict>\n<key>TextureProperties</key>\n<dict>\n"
                  "<key>Frame</key>\n<string>{{%d, 0}, {8, 8}}</string>\n"
                  "<key>Name</key>\n<string>%s</string>\n</dict>\n</dict>\n",
                  names[i], i * 8, names[i]);
    s += buf;
  }
  s += "</dict>\n</dict>\n</array>\n<key>PX_ANIMATIONS_LIST</key>\n<array/>\n</dict>\n</plist>\n";
  return s;
}

const std::string& level() {
  // Built on the first call and kept, so both readers get the same bytes. The benchmarks call
  // level() before their timed loops, which keeps the building out of the measurement.
  static const std::string doc = makeLevel(680, 230);
  return doc;
}

// pugixml's tree into the same values our reader builds.
NVObject fromXml(const pugi::xml_node& n);

// Walks the siblings as the plist's alternating key and value elements. It recurses through
// fromXml for nested values, and a null or empty node gives an empty dictionary.
NVDictionaryPtr dictFromXml(const pugi::xml_node& n) {
  auto d = NVDictionary::emptyDictionary();
  // Lives outside the loop because a key and its value are separate siblings: the key read in one
  // turn names the value met in a later one.
  std::string key;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    // Comments and other non-element nodes may stand between a key and its value, so they are
    // passed over without touching the key.
    if (c.type() != pugi::node_element) continue;
    if (std::strcmp(c.name(), "key") == 0)
      key = c.child_value();
    else
      d->setObjectForKey(fromXml(c), key);
  }
  return d;
}

// Chooses the value's type by tag name and descends into dict and array, so the whole tree is
// built depth first. A tag that none of the tests match gives a default NVObject.
NVObject fromXml(const pugi::xml_node& n) {
  using namespace NV_OBJECT_TYPE;
  const char* name = n.name();
  if (std::strcmp(name, "string") == 0) return NVObject(std::string(n.child_value()), STRING_TYPE);
  if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
    auto v = nv_numberValue(n.child_value());
    // Only "real" and "integer" reach this line, so the first letter is enough to tell them apart.
    int type = name[0] == 'r' ? FLOAT_TYPE : INT_TYPE;
    // When nv_numberValue yields nothing, the object still carries the number type its tag
    // announced, with an empty value.
    return v ? NVObject(*v, type) : NVObject({}, type);
  }
  if (std::strcmp(name, "true") == 0) return NVObject(true, BOOL_TYPE);
  if (std::strcmp(name, "false") == 0) return NVObject(false, BOOL_TYPE);
  if (std::strcmp(name, "dict") == 0) return NVObject(dictFromXml(n), NV_DICT_TYPE);
  if (std::strcmp(name, "array") == 0) {
    auto a = NVArray::emptyArray();
    // Elements are appended in document order, which keeps point lists such as a fixture's corners
    // in sequence.
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) a->objects.push_back(fromXml(c));
    return NVObject(a, NV_ARRAY_TYPE);
  }
  return NVObject();
}

void BM_ReadLevelDocument(benchmark::State& state) {
  const std::string& doc = level();
  for (auto _ : state) {
    // The text file object is made anew in each pass, so its construction is part of the measured
    // time, as is the release of the finished dictionary at the end of the pass.
    NVTextFile f(doc);
    auto d = NVDictionary::initWithContentOfFile(f);
    benchmark::DoNotOptimize(d);
  }
  // Total bytes over all passes, from which the library reports throughput. The pugixml benchmark
  // counts the same way, so the two rates compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(doc.size()));
  state.counters["doc_bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(BM_ReadLevelDocument)->Unit(benchmark::kMillisecond);

void BM_PugixmlReadLevelDocument(benchmark::State& state) {
  const std::string& doc = level();
  for (auto _ : state) {
    // A new document in each pass makes the time cover parsing, the conversion to our values and
    // the freeing of both trees. load_buffer works on its own copy, so the shared text stays
    // unchanged for the next pass.
    pugi::xml_document xml;
    xml.load_buffer(doc.data(), doc.size());
    // A missing element gives pugixml's null node, which can still be asked for children, so the
    // chain then ends in an empty dictionary.
    auto d = dictFromXml(xml.child("plist").child("dict"));
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_PugixmlReadLevelDocument)->Unit(benchmark::kMillisecond);

// The whole load as a course does it: find and read the file, copy its lists, build every node
// (sprites, curves with their bodies), give the sprites their bodies, one step, remove it all.
void BM_LoadAndBuildLevel(benchmark::State& state) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps two runs at the same time from writing into, or
  // removing, each other's files.
  const fs::path dir =
      fs::temp_directory_path() / ("grumbcar_bench_norvale_" + std::to_string(::getpid()));
  fs::create_directories(dir / "Levels" / "sprites");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the loader opens it.
  std::ofstream(dir / "Levels" / "big.pnvs", std::ios::binary) << level();
  // The sheet the sprites are cut from: its document and a picture, so every sprite is built.
  std::ofstream(dir / "Levels" / "sprites" / "objects.pxs", std::ios::binary) << sheetDocument();
  eng::PixelImage picture;
  // The same 64 by 32 as NpotSize in sheetDocument. The pixel vector must hold width times height
  // entries, so all three change together.
  picture.w = 64;
  picture.h = 32;
  picture.rgba.assign(64 * 32, 0xff3366ccu);
  eng::savePixelsPNG(picture, (dir / "Levels" / "sprites" / "objects.png").string());
  // Discards console lines during the runs, so that printing does not count towards the load time.
  // The old sink is kept and put back after the loop.
  auto previous = nv_setPrintSink([](const std::string&) {});
  NVLevelContext context;
  (*context.settings.imagesSubfolder)["objects"] = "";
  eng::physics::start();
  eng::physics::pause();
  size_t built = 0;
  for (auto _ : state) {
    auto l = NorvaleLoader::initWithContentOfFile("big.pnvs", dir.string(), context);
    l->instantiateObjects();
    l->removeBackgroundColor();
    auto sprites = l->allSprites();
    // Stored outside the loop for the counter reported at the end, which thus shows the sprites of
    // the last pass.
    built = sprites.size();
    // Bodies can be given only once instantiateObjects has made the sprites, and joints come after
    // the bodies. JOINTS_INFO is empty in this document, so the joint call has none to build here.
    for (const auto& s : sprites) s->createPhysicObjectForSprite(s->spriteInfo);
    l->createAllJoints();
    // A course steps the world before it is removed; removing thousands of bodies that never
    // went through a step costs Box2D a search of its move buffer per body.
    eng::physics::step();
    l->removeSelf();
  }
  nv_setPrintSink(std::move(previous));
  state.counters["sprites"] = static_cast<double>(built);
  // With an error code remove_all does not throw on a file system error, so a folder that cannot
  // be deleted does not end the benchmark run.
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_LoadAndBuildLevel)->Unit(benchmark::kMillisecond);

// Taking a layer down: its children one by one, bottom first, as a course's teardown does.
void BM_RemoveLayerChildren(benchmark::State& state) {
  // The argument runs through 1024, 4096, 16384 and 65536, as set by the multiplier and range at
  // the registration.
  const auto count = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    // Filling the layer is kept off the clock, so the time covers the removal and the release of
    // the emptied group at the end of the pass.
    state.PauseTiming();
    auto layer = std::make_shared<eng::Group>();
    for (size_t i = 0; i < count; ++i) eng::newRect(0, 0, 1, 1, layer.get());
    state.ResumeTiming();
    nv_removeChildren(*layer);
  }
  // Gives the library the N against which Complexity() fits the measured times, showing how the
  // cost grows with the number of children.
  state.SetComplexityN(static_cast<benchmark::IterationCount>(count));
}
BENCHMARK(BM_RemoveLayerChildren)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
