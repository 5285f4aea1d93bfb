/*
 * Checks how shapes are gathered into batches before they reach the card. A shape reserves a span
 * under a key and writes indices relative to it; the batch is handed to the flush function when
 * the key changes, when the next shape would exceed the vertex or index capacity, or on an
 * explicit flush. The tests pass a recording function that copies what it is given.
 */
#include "platform/batch.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt {
namespace {

// What reached the flush function: one entry per batch sent to the card.
struct Flushed {
  BatchKey key;
  std::size_t vertices;
  std::vector<std::uint16_t> indices;
};

// The user pointer is the vector given to make_draw_batch. The indices have to be copied, since
// the batch is emptied by the flush.
void record(const DrawBatch& batch, void* user) {
  static_cast<std::vector<Flushed>*>(user)->push_back({batch.key, batch.vertices.size(), batch.indices});
}

// Appends a quad the way the shapes do: four vertices, six indices relative to the span.
void push_quad(DrawBatch& batch, BatchKey key = {}) {
  // Reserving may flush what was there, so it comes before the indices are computed. batch_index
  // then adds the span's first vertex: in the second quad 3 becomes 4 + 3 = 7. The vertices stay
  // unwritten, as the tests look at their count alone.
  BatchSpan span = batch_reserve(batch, key, 4, 6);
  const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) span.indices[i] = batch_index(span, order[i]);
}

TEST(PlatformBatch, QuadIndicesFollowTheVertexCount) {
  std::vector<Flushed> out;
  DrawBatch batch = make_draw_batch(400, 600, record, &out);
  for (int i = 0; i < 3; ++i) push_quad(batch);
  flush_batch(batch);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].vertices, 12u);
  EXPECT_EQ(out[0].indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11}));
  EXPECT_TRUE(batch.vertices.empty());
}

TEST(PlatformBatch, FullBatchFlushesAndIndicesRestartAtZero) {
  // Ten quads fill the vertices exactly; the eleventh starts a new batch.
  std::vector<Flushed> out;
  DrawBatch batch = make_draw_batch(40, 600, record, &out);
  for (int i = 0; i < 10; ++i) push_quad(batch);
  // A batch that is exactly full is not sent until another shape asks for room.
  EXPECT_TRUE(out.empty());
  push_quad(batch);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].vertices, 40u);
  EXPECT_EQ(out[0].indices.size(), 60u);
  EXPECT_EQ(out[0].indices.back(), 39);
  EXPECT_EQ(batch.indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
}

TEST(PlatformBatch, IndexCapacityAlsoSplits) {
  // Room for 100 vertices but only 12 indices: every third quad starts a new batch.
  std::vector<Flushed> out;
  DrawBatch batch = make_draw_batch(100, 12, record, &out);
  // Five quads of six indices split as 12, 12 and 6.
  for (int i = 0; i < 5; ++i) push_quad(batch);
  flush_batch(batch);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].indices.size(), 12u);
  EXPECT_EQ(out[1].indices.size(), 12u);
  EXPECT_EQ(out[2].indices.size(), 6u);
  EXPECT_EQ(out[2].indices[0], 0);
}

TEST(PlatformBatch, KeyChangeFlushesButSameKeyJoins) {
  std::vector<Flushed> out;
  DrawBatch batch = make_draw_batch(400, 600, record, &out);
  const BatchKey plain{0, Primitive::Triangles}, textured{7, Primitive::Triangles}, lines{0, Primitive::Lines};
  push_quad(batch, plain);
  push_quad(batch, plain);
  push_quad(batch, textured);
  BatchSpan line = batch_reserve(batch, lines, 2, 2);
  line.indices[0] = batch_index(line, 0);
  line.indices[1] = batch_index(line, 1);
  flush_batch(batch);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].key, plain);
  EXPECT_EQ(out[0].vertices, 8u);
  EXPECT_EQ(out[1].key, textured);
  EXPECT_EQ(out[2].key, lines);
  EXPECT_EQ(out[2].indices, (std::vector<std::uint16_t>{0, 1}));
}

TEST(PlatformBatch, EmptyFlushSendsNothing) {
  std::vector<Flushed> out;
  DrawBatch batch = make_draw_batch(40, 60, record, &out);
  flush_batch(batch);
  EXPECT_TRUE(out.empty());
}

TEST(PlatformBatch, CanHoldComparesWithTheWholeCapacity) {
  // No flush function is needed here: nothing is reserved, the counts are just held against the
  // capacity.
  DrawBatch batch = make_draw_batch(40000, 60000, nullptr, nullptr);
  EXPECT_TRUE(batch_can_hold(batch, 40000, 60000));
  EXPECT_FALSE(batch_can_hold(batch, 40001, 6));
  EXPECT_FALSE(batch_can_hold(batch, 4, 60001));
}

TEST(PlatformBatch, ColorBytesTruncateAndClamp) {
  // 0.5 * 255 is 127.5 and loses its fraction; 100/255 has to come back as 100, although a result
  // just below it would be cut to 99.
  const std::pair<float, std::uint8_t> cases[] = {
      {0.0f, 0}, {1.0f, 255}, {0.5f, 127}, {-0.2f, 0}, {1.7f, 255}, {100.0f / 255.0f, 100}};
  for (auto [value, byte] : cases) EXPECT_EQ(color_byte(value), byte) << value;
}

}  // namespace
}  // namespace vt
