// rle_codec_test.cpp -- the run-length codec: the documented encodings, round trips in both
// modes, the limit, and hostile streams that must never be decoded past their output.
#include "network/rle_codec.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Holding streams as vectors lets one EXPECT_EQ compare both length and content.
typedef std::vector<uint8_t> Bytes;

Bytes Encode(const Bytes& input, int mode = kRleBytes) {
  // The output needs no more room than the input, because the encoder gives up with 0 when the
  // result would not be shorter. The caller then gets an empty vector.
  Bytes out(input.size());
  size_t n = EncodeRle(out.data(), input.data(), mode, input.size());
  out.resize(n);
  return out;
}

Bytes Decode(const Bytes& encoded, size_t capacity, int mode = kRleBytes) {
  // An exact heap block, so that any write past the capacity is caught by the sanitizer.
  std::unique_ptr<uint8_t[]> out(new uint8_t[capacity ? capacity : 1]);
  size_t n = DecodeRle(out.get(), encoded.data(), mode, encoded.size(), capacity);
  // Checked before the result is built, since a larger count would make the copy below read past
  // the block.
  EXPECT_LE(n, capacity);
  return Bytes(out.get(), out.get() + n);
}

Bytes Repeat(uint8_t value, size_t count) { return Bytes(count, value); }
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each case serves both directions: `input` must encode to `expected`, and `expected` must decode
// back to `input`.
struct EncodeCase {
  const char* name;
  Bytes input;
  Bytes expected;
};

// A single byte stands for itself, while two equal bytes are followed by the length of the whole
// run, the pair included: ten sevens become 7 7 10. A longer run is split into pieces of 253, so
// 300 gives 253 and 47. Only a run that ends the input may keep the count 255.
TEST(RleCodec, DocumentedByteEncodings) {
  const EncodeCase cases[] = {
      {"ten sevens, then 3 4 4", Cat(Repeat(7, 10), {3, 4, 4}), {7, 7, 10, 3, 4, 4, 2}},
      {"a run of 300 is cut at 253", Cat(Repeat(9, 300), Repeat(1, 300)), {9, 9, 253, 9, 9, 47, 1, 1, 253, 1, 1, 47}},
      {"two equal bytes at the very end", Cat(Repeat(0, 40), {5, 6, 6}), {0, 0, 40, 5, 6, 6, 2}},
      {"a run of 255 that ends the input keeps 255", Cat({1, 2, 3, 4, 5, 6, 7}, Repeat(8, 255)),
       {1, 2, 3, 4, 5, 6, 7, 8, 8, 255}},
      {"a run of 255 before other bytes is cut", Cat(Repeat(8, 255), Repeat(2, 100)), {8, 8, 253, 8, 8, 2, 2, 2, 100}},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(Encode(c.input), c.expected) << c.name;
    EXPECT_EQ(Decode(c.expected, c.input.size()), c.input) << c.name;
  }
}

TEST(RleCodec, RoundTripsInBothModes) {
  // A fixed seed gives the same inputs on every run, so a failing trial can be repeated.
  std::mt19937 random(12345);
  for (int mode : {kRleBytes, kRleWords}) {
    for (int trial = 0; trial < 200; ++trial) {
      // Runs of every length up to 600 between short noise, as in map images.
      Bytes input;
      while (input.size() < 4000) {
        // Lengths up to 600 go well past the largest count, so the splitting of runs is exercised
        // as well.
        const size_t run = random() % 600 + 1;
        const uint8_t v = (uint8_t)(random() % 4);
        for (size_t i = 0; i < run; ++i) input.push_back(v);
        input.push_back((uint8_t)random());
      }
      // Word mode works on pairs of bytes, so an odd input is padded to an even length.
      if (mode == kRleWords && input.size() % 2) input.push_back(0);
      Bytes encoded = Encode(input, mode);
      // A length of 0 would mean that the encoder gave up, and decoding it would say nothing about
      // the round trip.
      ASSERT_GT(encoded.size(), 0u);
      ASSERT_LT(encoded.size(), input.size());
      EXPECT_EQ(Decode(encoded, input.size(), mode), input) << "mode " << mode << " trial " << trial;
    }
  }
}

TEST(RleCodec, AnInputThatDoesNotShrinkEncodesToNothingAndStaysCopied) {
  Bytes input = {1, 2, 3, 4, 5, 6, 7, 8};
  // The filler occurs nowhere in the input, so equality below proves that the encoder wrote all
  // eight bytes even though it returned 0.
  Bytes out(input.size(), 0xEE);
  EXPECT_EQ(EncodeRle(out.data(), input.data(), kRleBytes, input.size()), 0u);
  EXPECT_EQ(out, input);
  // Exactly as long as the input is not shorter either: 1 1 1 -> 1 1 3 reaches the limit.
  Bytes three = {1, 1, 1};
  Bytes out3(3);
  EXPECT_EQ(EncodeRle(out3.data(), three.data(), kRleBytes, 3), 0u);
  EXPECT_EQ(out3, three);
}

// The copy mode is refused by the encoder but accepted by the decoder, which then moves the bytes
// unchanged. Mode 7 belongs to neither.
TEST(RleCodec, BadArgumentsGiveNothing) {
  uint8_t a[4] = {1, 1, 1, 1}, b[4];
  EXPECT_EQ(EncodeRle(nullptr, a, kRleBytes, 4), 0u);
  EXPECT_EQ(EncodeRle(b, nullptr, kRleBytes, 4), 0u);
  EXPECT_EQ(EncodeRle(b, a, kRleCopy, 4), 0u);
  EXPECT_EQ(EncodeRle(b, a, kRleBytes, 0), 0u);
  EXPECT_EQ(DecodeRle(nullptr, a, kRleBytes, 4, 4), 0u);
  EXPECT_EQ(DecodeRle(b, nullptr, kRleBytes, 4, 4), 0u);
  EXPECT_EQ(DecodeRle(b, a, 7, 4, 4), 0u);
  EXPECT_EQ(DecodeRle(b, a, kRleCopy, 4, 4), 4u);
  EXPECT_EQ(DecodeRle(b, a, kRleCopy, 4, 2), 2u);  // a copy never runs past its capacity either
}

// `expected` holds what must have been written by the time the stream or the room ran out.
struct HostileCase {
  const char* name;
  Bytes stream;
  size_t capacity;
  Bytes expected;
};

// The first byte of a pair is written at once, and the count adds only the rest of the run. So 5 5
// without a count yields one 5, and counts of 0 or 1 add nothing. With room for 300, the runs of
// 255 ones and twos give 255 + 45 and the threes get no place.
TEST(RleCodec, HostileStreamsStopAtTheirOutput) {
  const HostileCase cases[] = {
      {"a pair without its count", {5, 5}, 10, {5}},
      {"counts 0 and 1 add nothing", {5, 5, 0, 6, 6, 1}, 10, {5, 6}},
      {"a count larger than the room", {9, 9, 255}, 16, Repeat(9, 16)},
      {"many large counts", {1, 1, 255, 2, 2, 255, 3, 3, 255}, 300, Cat(Cat(Repeat(1, 255), Repeat(2, 45)), {})},
      {"no room at all", {7, 7, 200}, 0, {}},
      {"an empty stream", {}, 8, {}},
  };
  for (const HostileCase& c : cases) EXPECT_EQ(Decode(c.stream, c.capacity), c.expected) << c.name;
}

// The decoded content is not compared. The test relies on Decode, which checks the returned length
// and uses a block of exactly the given capacity.
TEST(RleCodec, RandomStreamsNeverRunPastTheirOutput) {
  std::mt19937 random(99);
  for (int trial = 0; trial < 2000; ++trial) {
    Bytes stream(random() % 300);
    // Two bytes out of three come from 0 to 3, which makes equal pairs frequent; the others take
    // any value and so also supply large counts.
    for (uint8_t& b : stream) b = (uint8_t)(random() % 3 ? random() % 4 : random());
    const size_t capacity = random() % 2000;
    // The stream may have an odd length, so word mode also meets a last word that is only half
    // there.
    for (int mode : {kRleBytes, kRleWords}) Decode(stream, capacity, mode);
  }
}

}  // namespace
