// Faction and culture sets, the oriented box fit, the triangle functions,
// the byte containers and the model-file pointer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/util/byte_containers.h"
#include "game/util/faction_set.h"
#include "game/util/geometry/perimeter_slots.h"
#include "game/util/hfm_model_ptr.h"
#include "game/util/save_id.h"
#include "game/util/geometry/oriented_box_fit.h"
#include "game/util/geometry/triangle_utils.h"
#include "hfm/loader/hfm_file.h"
#include "hfm/loader/tests/hfm_test_support.h"
#include "tools/hfm_gen/hfm_gen_model.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/wide_string.h"

namespace {

// Fills the faction database with n made-up ids for one test.
class FACTION_COUNT {
 public:
  explicit FACTION_COUNT(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) names.push_back("faction_" + std::to_string(i));
    std::vector<const char*> ids;
    for (const std::string& name : names) ids.push_back(name.c_str());
    faction_db().set_faction_ids(ids.data(), n);
  }
  ~FACTION_COUNT() { faction_db().unload(); }
  std::vector<std::string> names;
};

class CULTURE_COUNT {
 public:
  explicit CULTURE_COUNT(uint32_t n) {
    static const char* const names[] = {"roman", "greek", "carthaginian", "barbarian", "eastern", "egyptian", "nomad"};
    culture_db().set_culture_names(names, n);
  }
  ~CULTURE_COUNT() { culture_db().unload(); }
};

uint32_t bits_of(std::initializer_list<int> indices) {
  uint32_t bits = 0;
  for (int i : indices) bits |= 1u << i;
  return bits;
}

}  // namespace

TEST(FactionSet, AllInvertAndFirstFollowTheFactionCount) {
  FACTION_COUNT factions(21);
  EXPECT_EQ(faction_db().count(), 21u);
  EXPECT_STREQ(faction_db().descriptor(20)->id.text(), "faction_20");

  struct CASE {
    const char* what;
    FACTION_SET set;
    uint32_t bits;
    int32_t first;
  };
  FACTION_SET inverted_zero(0);
  inverted_zero.invert();
  FACTION_SET all;
  all.set_all();
  FACTION_SET inverted_all(21);
  inverted_all.invert();
  FACTION_SET high;
  high.bits = bits_of({21, 25, 31});  // only bits at or above the count
  FACTION_SET mixed;
  mixed.bits = bits_of({7, 12, 30});
  const CASE cases[] = {
      {"index 21 = count: all", FACTION_SET(21), 0x1FFFFF, 0},
      {"index 5", FACTION_SET(5), bits_of({5}), 5},
      {"index 20", FACTION_SET(20), bits_of({20}), 20},
      {"index out of range", FACTION_SET(40), 0, FACTION_NONE},
      {"negative index", FACTION_SET(-1), 0, FACTION_NONE},
      {"invert {0}", inverted_zero, 0x1FFFFE, 1},
      {"set_all", all, 0x1FFFFF, 0},
      {"invert all", inverted_all, 0, FACTION_NONE},
      {"empty", FACTION_SET(), 0, FACTION_NONE},
      {"bits beyond the count", high, bits_of({21, 25, 31}), FACTION_NONE},
      {"lowest below the count", mixed, bits_of({7, 12, 30}), 7},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(c.set.bits, c.bits) << c.what;
    EXPECT_EQ(c.set.first(), c.first) << c.what;
  }
  FACTION_SET s;
  s.add(3);
  s.add(9);
  s.remove(3);
  EXPECT_TRUE(s.contains(9));
  EXPECT_FALSE(s.contains(3));
  EXPECT_FALSE(s.contains(99));
  EXPECT_EQ(s.first(), 9);
}

TEST(FactionSet, FewerFactionsNarrowAllAndInvert) {
  FACTION_COUNT factions(4);
  EXPECT_EQ(FACTION_SET(4).bits, 0xFu);
  FACTION_SET s(1);
  s.invert();
  EXPECT_EQ(s.bits, bits_of({0, 2, 3}));
  FACTION_SET above;
  above.add(6);
  EXPECT_EQ(above.first(), FACTION_NONE);
}

TEST(FactionSet, FactionIdsAreCutToTheTableSize) {
  FACTION_COUNT factions(30);
  EXPECT_EQ(faction_db().count(), 21u);
  faction_db().unload();
  EXPECT_EQ(faction_db().count(), 0u);
  EXPECT_EQ(FACTION_SET(0).bits, 0u);  // with no factions loaded, "all" is empty
}

TEST(CultureSet, AllAndFirstFollowTheCultureCount) {
  CULTURE_COUNT cultures(7);
  EXPECT_STREQ(culture_db().culture(6)->name.text(), "nomad");
  CULTURE_SET empty;
  EXPECT_EQ(empty.first(), CULTURE_NONE);
  CULTURE_SET all;
  all.set_all();
  EXPECT_EQ(all.bits, 0x7Fu);
  EXPECT_EQ(all.first(), 0);
  CULTURE_SET s(4);
  EXPECT_EQ(s.first(), 4);
  s.bits = bits_of({8, 9});
  EXPECT_EQ(s.first(), CULTURE_NONE);  // no bit below the count
  culture_db().set_culture_names(nullptr, 0);
  all.set_all();
  EXPECT_EQ(all.bits, 0u);
}

TEST(OrientedBoxFit, FitsPointsAlongTheGivenAxis) {
  const POINT_2D points[] = {{0, 0}, {2, 1}, {1, 3}};
  struct CASE {
    POINT_2D axis;
    POINT_2D box[3];  // expected box coordinates of the points
    POINT_2D size;
    POINT_2D first_corner, opposite_corner;
  };
  const CASE cases[] = {
      {{1, 0}, {{0, 0}, {2, 1}, {1, 3}}, {2, 3}, {0, 0}, {2, 3}},
      {{0, 1}, {{0, 0}, {1, -2}, {3, -1}}, {3, 2}, {2, 0}, {0, 3}},
  };
  for (const CASE& c : cases) {
    ORIENTED_BOX_FIT fit(c.axis);
    EXPECT_FLOAT_EQ(fit.v.x, -c.axis.y);
    EXPECT_FLOAT_EQ(fit.v.y, c.axis.x);
    for (int i = 0; i < 3; ++i) {
      POINT_2D out;
      fit.add_point(out, points[i]);
      EXPECT_FLOAT_EQ(out.x, c.box[i].x) << i;
      EXPECT_FLOAT_EQ(out.y, c.box[i].y) << i;
    }
    EXPECT_EQ(fit.point_count, 3);
    fit.finish();
    EXPECT_FLOAT_EQ(fit.size.x, c.size.x);
    EXPECT_FLOAT_EQ(fit.size.y, c.size.y);
    // The centre is the plane point (1, 1.5) for both axes.
    EXPECT_FLOAT_EQ(fit.centre.x, 1.0f);
    EXPECT_FLOAT_EQ(fit.centre.y, 1.5f);
    EXPECT_FLOAT_EQ(fit.first_corner.x, c.first_corner.x);
    EXPECT_FLOAT_EQ(fit.first_corner.y, c.first_corner.y);
    EXPECT_FLOAT_EQ(fit.opposite_corner.x, c.opposite_corner.x);
    EXPECT_FLOAT_EQ(fit.opposite_corner.y, c.opposite_corner.y);
  }
}

TEST(OrientedBoxFit, OriginShiftsAndConversionsInvertEachOther) {
  ORIENTED_BOX_FIT fit(POINT_2D{0.6f, 0.8f}, POINT_2D{10, -4});
  POINT_2D p{13.5f, 2.25f};
  POINT_2D q = p;
  fit.to_box(q);
  fit.to_plane(q);
  EXPECT_NEAR(q.x, p.x, 1e-5f);
  EXPECT_NEAR(q.y, p.y, 1e-5f);
  POINT_2D origin{10, -4};
  fit.to_box(origin);
  EXPECT_FLOAT_EQ(origin.x, 0.0f);
  EXPECT_FLOAT_EQ(origin.y, 0.0f);

  POINT_2D v{2, 3};
  rotate_by_rows(POINT_2D{0, -1}, POINT_2D{1, 0}, v);
  EXPECT_FLOAT_EQ(v.x, -3.0f);
  EXPECT_FLOAT_EQ(v.y, 2.0f);
}

TEST(Triangle, LongestEdgeOnlyAboveTheAreaThreshold) {
  // Legs 3 and 4, area 6, each edge the hypotenuse in turn (1 = P0P1,
  // 2 = P1P2, 3 = P0P2).
  struct CASE {
    POINT_3D corners[3];
    float threshold;
    int32_t edge;
  };
  const CASE cases[] = {
      {{{3, 0, 0}, {0, 0, 0}, {0, 4, 0}}, 7, 0},
      {{{3, 0, 0}, {0, 0, 0}, {0, 4, 0}}, 6, 0},  // not above
      {{{3, 0, 0}, {0, 0, 0}, {0, 4, 0}}, 5, 3},
      {{{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, 5, 2},
      {{{3, 0, 0}, {0, 4, 0}, {0, 0, 0}}, 5, 1},
      {{{0, 0, 3}, {0, 0, 0}, {0, 4, 0}}, 5, 3},  // any plane
      {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, -1, 3},  // degenerate: area 0 is above -1
  };
  for (const CASE& c : cases) EXPECT_EQ(triangle_longest_edge(c.threshold, c.corners), c.edge) << c.threshold;
}

TEST(Triangle, RandomPointsStayInsideTheTriangle) {
  const POINT_3D t[3] = {{0, 0, 0}, {4, 0, 1}, {0, 3, 2}};
  display_random_generator.seed(99);
  double sum_a = 0;
  for (int i = 0; i < 2000; ++i) {
    POINT_3D p;
    random_point_in_triangle(p, t);
    // p = r*A + s*B + (1 - r - s)*C: recover s and the weight of C from x, y.
    float s = p.x / 4.0f;
    float c = p.y / 3.0f;
    float r = 1.0f - s - c;
    EXPECT_GE(s, -1e-5f);
    EXPECT_GE(c, -1e-5f);
    EXPECT_GE(r, -1e-5f);
    EXPECT_NEAR(p.z, s * 1.0f + c * 2.0f, 1e-4f);
    sum_a += r;
  }
  // Uniform over the triangle: each corner's weight averages a third.
  EXPECT_NEAR(sum_a / 2000, 1.0 / 3.0, 0.03);
  // The same seed gives the same point.
  display_random_generator.seed(5);
  POINT_3D a, b;
  random_point_in_triangle(a, t[0], t[1], t[2]);
  display_random_generator.seed(5);
  random_point_in_triangle(b, t);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
}

TEST(ByteContainers, BitArrayHasRoomForBitNAndIgnoresBitsPastIt) {
  struct CASE {
    uint32_t bits;
    uint32_t bytes;
  };
  const CASE cases[] = {{0, 1}, {7, 1}, {8, 2}, {15, 2}, {16, 3}, {1000, 126}};
  for (const CASE& c : cases) {
    BIT_ARRAY array(c.bits);
    EXPECT_EQ(array.byte_count, c.bytes) << c.bits;
    for (uint32_t i = 0; i < array.byte_count; ++i) EXPECT_EQ(array.bytes[i], 0) << c.bits;
  }
  BIT_ARRAY array(16);
  array.set(0);
  array.set(9);
  array.set(16);
  array.set(24);  // past the block: ignored
  EXPECT_EQ(array.bytes[0], 0x01);
  EXPECT_EQ(array.bytes[1], 0x02);
  EXPECT_EQ(array.bytes[2], 0x01);
  EXPECT_TRUE(array.test(9));
  EXPECT_FALSE(array.test(24));
  array.reset(9);
  EXPECT_FALSE(array.test(9));
}

TEST(ByteContainers, GrowableBufferDoublesAndMovesBorrowedMemoryOut) {
  struct CASE {
    uint32_t size;
    uint32_t extra;
    uint32_t capacity;
  };
  const CASE cases[] = {{0, 300, 512}, {0, 128, 128}, {0, 129, 256}, {100, 28, 128}, {100, 29, 256}, {0, 0, 128}};
  for (const CASE& c : cases) {
    GROWABLE_BUFFER buffer;
    EXPECT_EQ(buffer.capacity, 128u);
    EXPECT_FALSE(buffer.borrowed);
    buffer.size = c.size;
    EXPECT_TRUE(buffer.reserve_extra(c.extra));
    EXPECT_EQ(buffer.capacity, c.capacity) << c.size << "+" << c.extra;
  }

  // Content survives growth.
  GROWABLE_BUFFER owned;
  std::vector<uint8_t> data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 3);
  for (size_t at = 0; at < data.size(); at += 100) EXPECT_TRUE(owned.append(data.data() + at, 100));
  EXPECT_EQ(owned.size, 1000u);
  EXPECT_EQ(owned.capacity, 1024u);
  EXPECT_EQ(std::memcmp(owned.bytes, data.data(), 1000), 0);
  EXPECT_FALSE(owned.reserve_extra(0xFFFFFFFFu));  // size + n past 32 bits
  EXPECT_EQ(owned.capacity, 1024u);

  // Borrowed memory is used while it fits, then copied into an owned block;
  // it is never reallocated or freed here.
  uint8_t memory[16];
  {
    GROWABLE_BUFFER borrowed(memory, sizeof memory);
    EXPECT_TRUE(borrowed.borrowed);
    EXPECT_TRUE(borrowed.append("0123456789", 10));
    EXPECT_EQ(borrowed.bytes, memory);
    EXPECT_TRUE(borrowed.append("abcdefghij", 10));
    EXPECT_NE(borrowed.bytes, memory);
    EXPECT_FALSE(borrowed.borrowed);
    EXPECT_EQ(borrowed.capacity, 32u);
    EXPECT_EQ(std::memcmp(borrowed.bytes, "0123456789abcdefghij", 20), 0);
  }
  // A borrowed buffer of capacity 0 starts from 128, not from 0 doubled.
  GROWABLE_BUFFER nothing(nullptr, 0);
  EXPECT_TRUE(nothing.reserve_extra(5));
  EXPECT_EQ(nothing.capacity, 128u);
}

TEST(ByteContainers, LengthPrefixedBlobReadsOnlyWhatTheFileHolds) {
  TEST_FOLDER folder;
  folder.write("ok.bin", {3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0});
  folder.write("lying.bin", {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'});
  folder.write("stub.bin", {1, 0});
  INPUT_FILE in;
  ASSERT_TRUE(in.open(folder.wide("ok.bin").c_str(), false));
  // Counted after the open: the file keeps its state record and window.
  uint32_t blocks = memory_live_block_count();
  {
    LENGTH_PREFIXED_BLOB blob;
    EXPECT_TRUE(blob.read(in));
    ASSERT_EQ(blob.byte_count, 3u);
    EXPECT_EQ(std::memcmp(blob.bytes, "abc", 3), 0);
    EXPECT_TRUE(blob.read(in));  // an empty blob
    EXPECT_EQ(blob.byte_count, 0u);

    ASSERT_TRUE(in.open(folder.wide("lying.bin").c_str(), false));
    EXPECT_FALSE(blob.read(in));
    EXPECT_EQ(blob.bytes, nullptr);
    EXPECT_EQ(blob.byte_count, 0u);
    ASSERT_TRUE(in.open(folder.wide("stub.bin").c_str(), false));
    EXPECT_FALSE(blob.read(in));
  }
  EXPECT_EQ(memory_live_block_count(), blocks);
}

TEST(ByteContainers, ClearListHeadNullsBothEnds) {
  int a = 0, b = 0;
  struct HEAD {
    int* first;
    int* last;
  } head{&a, &b};
  clear_list_head(head);
  EXPECT_EQ(head.first, nullptr);
  EXPECT_EQ(head.last, nullptr);
}

namespace {

// Model files written by the model tool into a fresh folder; message boxes
// recorded rather than shown.
class HFM_MODEL_PTR_TEST : public HfmBoxes {
 protected:
  // A file of n boxes, each on its own node; returns its path.
  std::string boxes(const std::string& name, uint32_t n) {
    HFM_GEN_MODEL model;
    HFM_GEN_ANIMATION animation;
    animation.key_times = {0.0f};
    for (uint32_t i = 0; i < n; ++i) {
      HFM_GEN_NODE node;
      node.name = "node" + std::to_string(i);
      node.offset = {static_cast<float>(i), 0, 0};
      animation.nodes.push_back(node);
      model.rigid_records.push_back(hfm_gen_box("box", {0, 0, 0}, {1, 1, 1}, static_cast<int32_t>(i)));
    }
    model.animations.push_back(animation);
    EXPECT_TRUE(hfm_gen_write_model(model, folder.file(name)));
    return folder.file(name);
  }
  static std::string last_box_text() {
    return win_recorded_message_boxes().empty() ? "" : win_recorded_message_boxes().back().text;
  }
  TEST_FOLDER folder;
};

}  // namespace

TEST_F(HFM_MODEL_PTR_TEST, LoadKeepsTheFileWhateverTheResultAndReleaseFreesAll) {
  const std::string ten = boxes("ten.hfm", 10);
  HFM_MODEL_PTR().load(ten.c_str());  // the file reader's pooled records are made once
  uint32_t blocks = memory_live_block_count();
  {
    HFM_MODEL_PTR model;
    EXPECT_EQ(model.model_data(), nullptr);
    EXPECT_EQ(model.anim_data(), nullptr);
    EXPECT_TRUE(model.load(ten.c_str()));
    ASSERT_NE(model.model_data(), nullptr);
    EXPECT_EQ(model.model_data()->rigid_records.count(), 10u);
    EXPECT_EQ(model.model_data()->rigid_records.capacity(), 10u) << "a chunk's records are allocated exactly";
    EXPECT_EQ(sys_utf16_to_utf8(model.anim_data()->name.chars()), "ten.hfm[0]");
    EXPECT_EQ(model.model_data()->rigid_records[9].object_matrix().at(3, 0), 9.0f) << "linked to its node";

    // A failed load still leaves a (new, empty) file held; the old one was freed.
    EXPECT_FALSE(model.load(folder.file("missing.hfm").c_str()));
    EXPECT_EQ(last_box_text(), "Error: Filename doesn't exist : " + folder.file("missing.hfm"));
    ASSERT_NE(model.get(), nullptr);
    EXPECT_EQ(model.model_data()->rigid_records.count(), 0u);

    model.release();
    EXPECT_EQ(model.get(), nullptr);
    model.release();  // nothing held: nothing to do

    EXPECT_TRUE(model.load(ten.c_str()));
  }  // the destructor releases
  EXPECT_EQ(memory_live_block_count(), blocks);
}

TEST_F(HFM_MODEL_PTR_TEST, NamesByLengthAndFromWideTextAreCutAndNarrowed) {
  const std::string one = boxes("one.hfm", 1);
  HFM_MODEL_PTR model;
  EXPECT_TRUE(model.load_n((one + "_and_more").c_str(), static_cast<int32_t>(one.size())));
  std::string long_name = "x" + std::string(400, 'x');
  EXPECT_FALSE(model.load_n(long_name.c_str(), 400));
  EXPECT_EQ(last_box_text(), "Error: Filename doesn't exist : " + long_name.substr(0, 255));
  EXPECT_FALSE(model.load_n("bad", -3));
  EXPECT_EQ(last_box_text(), "Error: Filename doesn't exist : ");

  boxes("goodA.hfm", 2);
  std::u16string wide = sys_utf8_to_utf16(folder.file("good").c_str()) + u"\u0141.hfm";
  SHARED_WIDE_STRING* name = HF_NEW(SHARED_WIDE_STRING, wide.c_str());
  SHARED_WIDE_STRING::acquire(name);
  EXPECT_TRUE(model.load_shared(name));
  EXPECT_EQ(model.model_data()->rigid_records.count(), 2u);
  SHARED_WIDE_STRING::release(name);
}

// The sample game's figure: the model pointer loads it from the data folder,
// its textured material and animation intact, and the perimeter slots build
// from its rigid records.
TEST(HfmModelPtrSample, TheSampleFigureLoadsAndGivesAPerimeter) {
  HFM_MODEL_PTR model;
  ASSERT_TRUE(model.load(VALDREC_SOURCE_DIR "/data/models/sample_figure.hfm"));
  HFM_FILE& file = *model.get();
  EXPECT_EQ(file.animation.objects.count(), 3u);
  EXPECT_EQ(file.model_data.flexi_records.count(), 1u);
  EXPECT_EQ(file.model_data.weighted_records.count(), 1u);
  ASSERT_EQ(file.model_data.rigid_records.count(), 1u);
  ASSERT_EQ(file.material_groups.count(), 1u);
  EXPECT_STREQ(file.material_groups[0].materials[0].name, "sample_figure.tga");
  EXPECT_EQ(file.model_data.rigid_records[0].material(), &file.material_groups[0]);
  file.animation.advance(0.5f);
  EXPECT_NE(file.animation.objects[2].matrix.at(1, 1), 1.0f) << "the arm swings";
  PERIMETER_SLOTS slots;
  ASSERT_TRUE(slots.build(file.model_data, 0.2f));
  EXPECT_EQ(slots.vertex_count, 4u) << "the shield's box seen from above";
  EXPECT_GT(slots.place_count, 0);
}

TEST(SaveIds, LoadedIdsMoveTheCounterAboveThemAndZeroIsNeverGiven) {
  reset_save_ids();
  EXPECT_EQ(new_save_id(), 1u);
  EXPECT_EQ(new_save_id(), 2u);
  note_loaded_save_id(40);
  note_loaded_save_id(7);  // below the counter: no change
  EXPECT_EQ(new_save_id(), 41u);
  note_loaded_save_id(UINT32_MAX);
  EXPECT_EQ(new_save_id(), 1u);  // the counter wrapped past 0
  reset_save_ids();
}
