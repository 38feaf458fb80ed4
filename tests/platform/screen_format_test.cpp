/*
 * Checks the screen image format at two levels: decode_image on hand-made bytes, with the fault
 * expected for each, and a whole library written to a string and read back. The second test also
 * reads the header and a directory entry straight from the bytes, so the layout itself is checked
 * and not just that writer and reader agree.
 */
#include "platform/screen_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace brackivo::qsl {
namespace {

TEST(ScreenFormat, DecodeImageNamesWhatIsWrong) {
  // An image starts with top, left, bottom and right, counted from 1 with both ends included, then
  // character and attribute pairs. The count in a run is one less than its cells: 3 fills the four
  // columns 1 to 4, and 4 would make five cells and overflow.
  struct {
    const char* what;
    std::vector<uint8_t> image;
    int max_rows;
    ImageFault fault;
  } cases[] = {
      {"one cell", {2, 3, 2, 3, 'x', 0x1F}, 50, ImageFault::kNone},
      {"a run fills the row", {1, 1, 1, 4, kRunMarker, 3, 'y', 0x70}, 50, ImageFault::kNone},
      {"no header", {1, 1, 1}, 50, ImageFault::kNoHeader},
      {"row 0", {0, 1, 1, 1, 'x', 7}, 50, ImageFault::kRectangle},
      {"reversed", {5, 1, 4, 1, 'x', 7}, 50, ImageFault::kRectangle},
      {"column 81", {1, 80, 1, 81, 'x', 7, 'x', 7}, 50, ImageFault::kRectangle},
      {"below the rows allowed", {25, 1, 26, 1, 'x', 7, 'x', 7}, 25, ImageFault::kRectangle},
      {"cells run short", {1, 1, 1, 2, 'x', 7}, 50, ImageFault::kCutShort},
      {"half a cell", {1, 1, 1, 1, 'x'}, 50, ImageFault::kCutShort},
      {"run without its cell", {1, 1, 1, 4, kRunMarker, 3}, 50, ImageFault::kCutShortInRun},
      {"run past the rectangle",
       {1, 1, 1, 4, kRunMarker, 4, 'y', 0x70},
       50,
       ImageFault::kRunOverflows},
  };
  for (auto& c : cases) {
    int top = 0, left = 0, bottom = 0, right = 0;
    std::vector<uint16_t> cells;
    EXPECT_EQ(
        decode_image(c.image.data(), c.image.size(), c.max_rows, top, left, bottom, right, cells),
        c.fault)
        << c.what;
  }
}

TEST(ScreenFormat, PackedImagesAndDirectoriesReadBackWhatWasWritten) {
  Screen s;
  s.name = "BELL";
  s.display_word = 50 * 256 + 3;
  // Rows 3 to 4 and columns 4 to 8 make 2 * 5 = 10 cells, the length of the list below.
  s.top = 3, s.left = 4, s.bottom = 4, s.right = 8;
  // A lone cell holding the marker's character must still come back as itself.
  s.cells = {0x1F41, 0x1F41, 0x1F41, 0x1F41, 0x0707, 0x1F42, 0x1F43, 0x1F42, 0x1F42, 0x1F42};
  std::string bytes, error;
  ASSERT_TRUE(write_library({s, s}, bytes, error)) << error;

  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  Header h = read_header(data + kPrefixBytes);
  EXPECT_EQ(h.count, 2u);
  EXPECT_EQ(h.tag, kFormatTag);
  // Entries count from 1, so this is the last of the two, and its image must end exactly where the
  // file does.
  Entry e = read_entry(data + entry_offset(2));
  EXPECT_EQ(e.display_word, s.display_word);
  EXPECT_EQ(std::string(e.name.data(), 4), "BELL");
  EXPECT_EQ(e.name[4], '\0');
  EXPECT_EQ(size_t(image_offset(e.image_word) + 2 * e.image_words), bytes.size());

  std::vector<Screen> back;
  ASSERT_TRUE(read_library(bytes, back, error)) << error;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].cells, s.cells);
  EXPECT_EQ(back[1].name, "BELL");

  // One byte less cuts into the last image, and the whole read must fail.
  bytes.resize(bytes.size() - 1);
  EXPECT_FALSE(read_library(bytes, back, error));
  EXPECT_EQ(error, "the image of BELL lies past the end of the file");
}

}  // namespace
}  // namespace brackivo::qsl
