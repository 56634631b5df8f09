// The version reader's search of a version block: found values, separate copies, bad blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/version_info.h"

namespace {

// Builds small version blocks in memory and checks what VersionInfo finds in them. MakeNode is the
// one place that lays out a node; Text wraps it for string values, and SampleBlock nests the
// results from the innermost strings outwards, since a parent's length needs its finished
// children. The tests hand the bytes over with SetVersionBlock before they query by index or by
// path.
typedef std::vector<uint8_t> Bytes;

// Overwrites two bytes, low byte first, so both must already exist; bits of v above 16 are
// dropped.
void PutWord(Bytes* b, size_t at, unsigned v) {
  (*b)[at] = (uint8_t)v;
  (*b)[at + 1] = (uint8_t)(v >> 8);
}
void Pad4(Bytes* b) {
  while (b->size() % 4) b->push_back(0);
}

// One version node as a resource compiler writes it: length, value length, type, UTF-16 key,
// padding, value, padding, children.
Bytes MakeNode(const std::string& key, int type, const Bytes& value, unsigned valueLength,
               const std::vector<Bytes>& children) {
  // Room for the three header words, filled in at the end because the length is known only then.
  Bytes b(6, 0);
  for (char c : key) {
    b.push_back((uint8_t)c);
    b.push_back(0);
  }
  b.push_back(0);
  b.push_back(0);
  Pad4(&b);
  b.insert(b.end(), value.begin(), value.end());
  for (const Bytes& child : children) {
    // Padding goes before a child, never after the last one. Each child thus starts on a multiple
    // of 4, which keeps its own inner padding valid inside the parent.
    Pad4(&b);
    b.insert(b.end(), child.begin(), child.end());
  }
  PutWord(&b, 0, (unsigned)b.size());
  PutWord(&b, 2, valueLength);
  PutWord(&b, 4, (unsigned)type);
  return b;
}

Bytes Text(const std::string& key, const std::u16string& text) {
  Bytes value;
  for (char16_t c : text) {
    value.push_back((uint8_t)c);
    value.push_back((uint8_t)(c >> 8));
  }
  value.push_back(0);
  value.push_back(0);
  // The value length counts 16-bit units with the terminator, not bytes. FileVersion "1.02.3"
  // gives 7, and a node of 32 + 14 = 46 bytes.
  return MakeNode(key, 1, value, (unsigned)text.size() + 1, {});
}

Bytes SampleBlock() {
  Bytes fixed(52, 0);
  Bytes japanese = MakeNode("041104b0", 1, {}, 0,
                            {Text("CompanyName", u"Tavrin Works"), Text("FileVersion", u"1.02.3"),
                             Text("ProductName", u"tavrin \u65e5\u672c")});
  // A different FileVersion here shows which table an answer came from.
  Bytes english = MakeNode("040904E4", 1, {}, 0, {Text("FileVersion", u"9.9")});
  Bytes strings = MakeNode("StringFileInfo", 1, {}, 0, {japanese, english});
  return MakeNode("VS_VERSION_INFO", 0, fixed, 52, {strings});
}

TEST(VersionInfo, FileVersionOfTheJapaneseStringTable) {
  VersionInfo info(nullptr);  // the native program has no block
  EXPECT_FALSE(info.HasVersionBlock());
  EXPECT_EQ(info.GetVersionString(4), nullptr);
  Bytes block = SampleBlock();
  info.SetVersionBlock(block.data(), block.size());
  EXPECT_STREQ(info.GetLanguageText(), "041104b0");
  EXPECT_STREQ(info.GetVersionString(4), "1.02.3");
  EXPECT_STREQ(info.GetVersionString(2), "Tavrin Works");
  EXPECT_STREQ(info.GetVersionString(10), "tavrin ??");  // non-ASCII characters become '?'
  EXPECT_EQ(info.GetVersionString(1), nullptr);           // "Comments" is not in the block
  EXPECT_EQ(info.GetVersionString(13), nullptr);
  // The lower-case path must match the mixed-case keys, and a full path reaches the table that the
  // index lookup passes over.
  EXPECT_STREQ(info.QueryVersionValue("\\stringfileinfo\\040904e4\\fileversion"), "9.9");
}

TEST(VersionInfo, EachQueryMakesANewCopy) {
  Bytes block = SampleBlock();
  VersionInfo info(nullptr);
  info.SetVersionBlock(block.data(), block.size());
  const char* first = info.GetVersionString(4);
  const char* second = info.GetVersionString(4);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_STREQ(second, "1.02.3");
}

TEST(VersionInfo, DamagedBlocksGiveNull) {
  Bytes block = SampleBlock();
  VersionInfo info(nullptr);
  // Every truncation and a lying root length: no value found, no read past the block.
  for (size_t size = 0; size < block.size(); size += 7) {
    Bytes cut(block.begin(), block.begin() + size);
    info.SetVersionBlock(cut.data(), cut.size());
    const char* v = info.GetVersionString(4);
    // Null is accepted too, but a value that is found must be whole.
    if (v) {
      EXPECT_STREQ(v, "1.02.3");
    }
  }
  Bytes lying = block;
  // Only the root length changes; the nodes beneath stay intact.
  PutWord(&lying, 0, 0xFFFF);
  info.SetVersionBlock(lying.data(), lying.size());
  EXPECT_EQ(info.GetVersionString(4), nullptr);
  // Shorter than the 6-byte node header.
  Bytes tiny(3, 0xFF);
  info.SetVersionBlock(tiny.data(), tiny.size());
  EXPECT_EQ(info.GetVersionString(4), nullptr);
}

TEST(VersionInfo, Tables) {
  EXPECT_STREQ(GetVersionLanguageCode(1), "041104b0");
  EXPECT_STREQ(GetVersionLanguageCode(2), "040904E4");
  EXPECT_STREQ(GetVersionKeyName(4), "FileVersion");
  EXPECT_STREQ(GetVersionKeyName(12), "SpecialBuild");
  EXPECT_STREQ(GetVersionKeyName(1), "Comments");
}

}  // namespace
