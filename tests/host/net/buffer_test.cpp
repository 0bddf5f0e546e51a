// The byte buffer's layout, bounds, growth and cipher, and the send-buffer pool.
#include <gtest/gtest.h>

#include <numeric>

#include "net/buffer/buffer_mgr.h"
#include "script/state.h"

namespace {

using VUSK::Engine::Common::CBuffer;
using VUSK::Engine::Common::CBufferMgr;

// The writes add up to 1 + 1 + 2 + 4 + 8 + 8 = 24 bytes. Skip(2) drops the first two, and offsets
// then count from the new head.
TEST(ByteBuffer, TypedWritesAreLittleEndianAndReadBackAtOffsetsFromTheHead) {
  CBuffer b;
  EXPECT_EQ(b.Write(uint8_t{0xAB}), 1);
  EXPECT_EQ(b.Write(true), 1);
  EXPECT_EQ(b.Write(char16_t{0x4E2D}), 2);
  EXPECT_EQ(b.Write(int32_t{-2}), 4);
  EXPECT_EQ(b.Write(int64_t{0x0102030405060708}), 8);
  EXPECT_EQ(b.Write(1.5), 8);
  // Each byte is printed as a space and hex without a leading zero, so true shows as 1 and the
  // lowest byte of the 64-bit number as 8. Those nine bytes take 25 characters.
  EXPECT_EQ(b.printdata().substr(0, 25), " ab 1 2d 4e fe ff ff ff 8");
  ASSERT_TRUE(b.Skip(2));
  int32_t at = 0;
  uint16_t unit = 0;
  int32_t word = 0;
  int64_t wide = 0;
  double real = 0;
  // Each read moves the offset on, from 0 to 2, 6, 14 and 22, so the order must match the writes;
  // && guarantees it and stops at the first failure.
  EXPECT_TRUE(b.TryGet(unit, at) && b.TryGet(word, at) && b.TryGet(wide, at) && b.TryGet(real, at));
  EXPECT_EQ(unit, 0x4E2D);
  EXPECT_EQ(word, -2);
  EXPECT_EQ(wide, 0x0102030405060708);
  EXPECT_EQ(real, 1.5);
  EXPECT_EQ(at, 22);
  EXPECT_FALSE(b.TryGet(word, at));  // nothing left: zero, start kept
  EXPECT_EQ(word, 0);
  EXPECT_EQ(at, 22);
  // Skipping nothing and skipping more than the 22 bytes left are both refused, and neither moves
  // the head.
  EXPECT_FALSE(b.Skip(0));
  EXPECT_FALSE(b.Skip(23));
  EXPECT_EQ(b.DataLength(), 22);
}

TEST(ByteBuffer, LengthPrefixedTextsAndBlocks) {
  CBuffer b;
  // The length takes one byte, so 255 is the longest text that fits and 256 bytes are written in
  // total.
  EXPECT_EQ(b.Write(std::string(255, 'x')), 256);
  try {
    b.Write(std::string(256, 'x'));
    FAIL();
  } catch (const base::Failure& f) {
    EXPECT_STREQ(f.what(), "Write:data length is over max length:256");
  }
  EXPECT_EQ(b.DataLength(), 256);        // the refused write left nothing
  EXPECT_EQ(b.WriteWString("中文"), 8);  // every byte it wrote, the 2-byte length included
  // Unlike WriteWString, this returns only the size of the body and leaves out the length that
  // TryGetUBytes reads back.
  EXPECT_EQ(b.WriteUBytes(base::Bytes{1, 2, 3}), 3);
  EXPECT_THROW(b.WriteuBytes(base::Bytes(256)), base::Failure);
  int32_t at = 0;
  std::optional<std::string> text;
  std::optional<base::Bytes> block;
  ASSERT_TRUE(b.TryGet(text, at));
  EXPECT_EQ(text->size(), 255u);
  ASSERT_TRUE(b.TryGetWString(text, at));
  EXPECT_EQ(*text, "中文");
  ASSERT_TRUE(b.TryGetUBytes(block, at));
  EXPECT_EQ(*block, (base::Bytes{1, 2, 3}));
}

// The length says 200 but only 150 bytes follow, so both reads fail. A one-byte length is given
// back and the offset stays 0; a four-byte length stays consumed and the offset is left at 4. A
// caller that retries has to allow for the difference.
TEST(ByteBuffer, ShortBodiesLeaveStartByTheWidthOfTheLength) {
  struct Case {
    bool four_byte;
    int32_t expected_start;
  } cases[] = {{false, 0}, {true, 4}};
  for (const auto& c : cases) {
    CBuffer b;
    c.four_byte ? b.Write(int32_t{200}) : b.Write(uint8_t{200});
    b.Write(base::Bytes(150, 7));
    int32_t at = 0;
    // The block starts with a value so that the test can see a failed read empty it.
    std::optional<base::Bytes> block{base::Bytes{1}};
    EXPECT_FALSE(c.four_byte ? b.TryGetABytes(block, at) : b.TryGetBytes(block, at));
    EXPECT_FALSE(block.has_value());
    EXPECT_EQ(at, c.expected_start);
  }
  // A negative length is an error and throws, whereas a body that is merely short returns false.
  CBuffer negative;
  negative.Write(int32_t{-1});
  int32_t at = 0;
  std::optional<std::string> text;
  EXPECT_THROW(negative.TryGetAString(text, at), base::Failure);
}

TEST(ByteBuffer, GrowthCompactsFirstAndStopsAtTheCap) {
  CBuffer receive;
  EXPECT_EQ(receive.writeableBytes(), 1023);
  EXPECT_TRUE(receive.optimizeAndResize(1023));
  // The buffer grows by 2046, twice the 1023 asked for.
  EXPECT_EQ(receive.capacity(), 1024 + 2046);

  CBuffer small(8, 16);
  small.Write(int64_t{1});
  // Four of the eight bytes are now free at the front. The next write needs four, so moving the
  // data makes room; the eight after that need 8 more, which lands exactly on the cap of 16.
  ASSERT_TRUE(small.Skip(4));
  EXPECT_EQ(small.Write(int32_t{2}), 4);  // moved to the front, no growth
  EXPECT_EQ(small.capacity(), 8);
  EXPECT_EQ(small.Offset(), 0);
  EXPECT_EQ(small.Write(int64_t{3}), 8);  // grown by exactly the shortfall
  EXPECT_EQ(small.capacity(), 16);
  EXPECT_EQ(small.Write(uint8_t{4}), 0);  // at the cap: nothing written
  EXPECT_EQ(small.DataLength(), 16);
  EXPECT_FALSE(small.optimizeAndResize(1));

  CBuffer full(CBuffer::MAX_BUFFER_SIZE, CBuffer::MAX_BUFFER_SIZE);
  // This marks the whole buffer as filled without writing any data.
  full.moveWriteIndex(CBuffer::MAX_BUFFER_SIZE);
  EXPECT_EQ(full.Write(int32_t{1}), 0);
}

// The cipher state is one byte that each call updates, so the pieces must be deciphered in order
// with the same variable, and each count covers only the bytes just added. Splits of 1 and 299 put
// a single byte on either side.
TEST(ByteBuffer, TheCipherDecipheringInAnySplit) {
  base::Bytes plain(300);
  std::iota(plain.begin(), plain.end(), uint8_t{0});
  for (const uint8_t start : {uint8_t{0}, uint8_t{0x5C}}) {
    CBuffer sent;
    sent.Write(base::ByteView(plain));
    uint8_t out_state = start;
    sent.Encrypt(out_state);
    // A cipher that changed nothing would pass the round trip below, so one byte is checked to
    // differ.
    EXPECT_NE(sent.Data()[2], plain[2]);
    for (const int32_t split : {1, 137, 299}) {
      CBuffer received(512, 512);
      uint8_t in_state = start;
      received.Write(base::ByteView(sent.Data().data(), split));
      received.Decrypt(split, in_state);
      received.Write(base::ByteView(sent.Data().data() + split, 300 - split));
      received.Decrypt(300 - split, in_state);
      EXPECT_TRUE(std::equal(plain.begin(), plain.end(), received.Data().begin())) << split;
      EXPECT_EQ(in_state, out_state);
    }
  }
}

TEST(BufferPool, KeepsThirtyTwoReleasedAndHandsTheLatestBackFirst) {
  auto& pool = CBufferMgr::Inst();
  while (true) {  // start from an empty pool
    auto b = pool.CreateBuffer();
    if (b->capacity() == CBuffer::DEFAULT_BUFFER_SIZE && b->ref_count() == 1 && b->DataLength() == 0) break;
  }
  // Holding a reference to all 33 keeps their addresses distinct, so the pointer comparisons below
  // identify the buffers.
  std::vector<reflect::Ref<CBuffer>> released;
  for (int i = 0; i < 33; ++i) {
    auto b = pool.CreateBuffer();
    b->Write(int32_t{i});
    released.push_back(b);
  }
  // Buffers 0 to 31 fill the pool and are emptied on the way in. Number 32 finds no room and keeps
  // its four bytes, so the next two handed out are 31 and then 30.
  for (auto& b : released) pool.ReleaseBuffer(b);
  EXPECT_EQ(released[32]->DataLength(), 4);  // the 33rd was dropped as it was
  EXPECT_EQ(released[31]->DataLength(), 0);
  EXPECT_EQ(pool.CreateBuffer().get(), released[31].get());
  EXPECT_EQ(pool.CreateBuffer().get(), released[30].get());
}

// The é takes two bytes in UTF-8, so the text is 6 bytes and 7 with its length. The write outgrows
// the starting capacity of 4, the refused text adds nothing to DataLength, and Data counts from
// one in scripts, so Data[1] is the length byte.
TEST(ByteBuffer, ScriptsWriteTextsAndSeeTheBytes) {
  script::ScriptState state;
  auto r = state.run(R"(
    local b = Host.CBuffer(4, 64)
    local n = b:Write("héllo")
    local ok = pcall(function() b:Write(string.rep("x", 256)) end)
    return n, b.DataLength, b:printdata(), ok, b.Data[1]
  )");
  EXPECT_EQ(r[0].as_int(), 7);
  EXPECT_EQ(r[1].as_int(), 7);
  EXPECT_EQ(r[2].as_text(), " 6 68 c3 a9 6c 6c 6f");
  EXPECT_FALSE(r[3].as_bool());
  EXPECT_EQ(r[4].as_int(), 6);
}

}  // namespace
