// The background image cache: pictures read once into pixmaps, old-format buttons converted
// when their pictures load, and the question for a missing picture.
#include "support/Pictures.h"

#include <charselect/CharSelectTexts.h>
#include <charselect/ImageCache.h>
#include <common/lwtool2.h>
#include <simhost/Host.h>

#include <simhost/Transcript.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using namespace lwp::csp;

class ImagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    host.SetLocale(1033);
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
    InitLocaleTexts(sim::Host::GlobalFunction());
    folder = kztest::TempFolder("images");
    ASSERT_TRUE(kztest::WritePicture(folder + "a.png", kztest::PictureFormat::Png, 200, 100,
                                     kztest::MakePixels(200, 100, 10, 20, 30, true)));
    ASSERT_TRUE(kztest::WritePicture(folder + "b.png", kztest::PictureFormat::Png, 40, 20,
                                     kztest::MakePixels(40, 20, 200, 0, 0, false)));
  }
  void TearDown() override { cache.SetSize(0); }

  // A character with one tab per picture path, each tab holding one 20 x 10 button at (u, v).
  void AddCharacter(const std::vector<std::string> &pictures, double u, double v) {
    CCharacter &c = characters.Add();
    for (const auto &picture : pictures) {
      CTab &tab = c.tabs.Add();
      tab.image.Assign(picture.c_str());
      CButton &b = tab.buttons.Add();
      b.u = u;
      b.v = v;
      b.w = 20;
      b.h = 10;
    }
  }
  const CButton &Button(uint32_t c, uint32_t t) {
    return characters.GetAt(c).tabs.GetAt(t).buttons.GetAt(0);
  }

  sim::Host host;
  std::string folder;
  CharacterList characters;
  CImageCache cache;
};

TEST_F(ImagesTest, PicturesAreCopiedOnceAndOldFormatsConverted) {
  const struct {
    const char *format;
    double u, v;         // the button as the file gave it
    double wantU, wantV; // after loading the 200 x 100 picture
  } cases[] = {
      {"1.0", 90, 45, 50, 50}, // top-left corner in picture pixels
      {"2.0", 45, 45, 50, 50}, // top-left corner in percent
      {"3.0", 45, 45, 45, 45}, // current format: unchanged
      {"", 45, 45, 45, 45},    // unknown: unchanged
  };
  for (const auto &c : cases) {
    characters.SetSize(0);
    cache.SetSize(0);
    AddCharacter({folder + "a.png", folder + "a.png"}, c.u, c.v);
    LoadTabImages(cache, characters, c.format);
    ASSERT_EQ(cache.GetCount(), 1u) << "two tabs, one picture: " << c.format;
    for (uint32_t t = 0; t < 2; ++t) {
      EXPECT_DOUBLE_EQ(Button(0, t).u, c.wantU) << c.format << " tab " << t;
      EXPECT_DOUBLE_EQ(Button(0, t).v, c.wantV) << c.format << " tab " << t;
    }
  }
  const CImageEntry &entry = cache.GetAt(0);
  EXPECT_EQ(entry.width, 200);
  EXPECT_EQ(entry.height, 100);
  const sim::RgbImage *pixmap = host.Images().Pixmap(entry.pixmap);
  ASSERT_NE(pixmap, nullptr);
  EXPECT_EQ(pixmap->At(7, 3)[0], 17);
  EXPECT_EQ(pixmap->At(7, 3)[1], 23);
  EXPECT_EQ(host.Images().ImageCount(), 0u) << "the host's image list is cleared again";
  EXPECT_EQ(host.Log().Starting("image load a.png").size(), 4u) << "once per read";
}

TEST_F(ImagesTest, EachReadConvertsOnlyTheCharactersItAppended) {
  AddCharacter({folder + "a.png"}, 45, 45); // read as "3.0"
  LoadTabImages(cache, characters, "3.0");
  AddCharacter({folder + "a.png", folder + "b.png"}, 90, 45); // a "1.0" read after it
  LoadTabImages(cache, characters, "1.0", 1);
  EXPECT_DOUBLE_EQ(Button(0, 0).u, 45) << "the earlier file is not converted";
  EXPECT_DOUBLE_EQ(Button(1, 0).u, 50) << "converted with the size of the cached picture";
  EXPECT_DOUBLE_EQ(Button(1, 1).u, (90 + 10) * 100.0 / 40);
  LoadTabImages(cache, characters, "1.0", 2);
  EXPECT_DOUBLE_EQ(Button(1, 0).u, 50) << "converted once";
  EXPECT_EQ(cache.GetCount(), 2u);
}

TEST_F(ImagesTest, MissingPictureAsksAndTakesTheReplacement) {
  AddCharacter({folder + "gone.png"}, 90, 45);
  host.Dialogs().QueueMessage(0);
  LoadTabImages(cache, characters, "3.0");
  EXPECT_TRUE(host.Log().Contains("message yesNo \"Warning\" \"Image " + folder +
                                  "gone.png not found.\" \"Select other image?\" -> no"));
  EXPECT_EQ(cache.GetCount(), 0u);
  EXPECT_STREQ(characters.GetAt(0).tabs.GetAt(0).image.Text(), (folder + "gone.png").c_str());

  host.Dialogs().QueueMessage(1);
  host.Dialogs().QueueFile({sim::FileAnswer::Choose, folder + "a.png"});
  LoadTabImages(cache, characters, "1.0");
  EXPECT_FALSE(host.Log()
                   .Starting("message yesNo \"Warning\" \"Image " + folder +
                             "gone.png not found.\" \"Select other image? (If")
                   .empty())
      << "old formats warn that the buttons stay unconverted otherwise";
  EXPECT_FALSE(host.Log().Starting("file request3 4 load \"Load file\" type \"Images\"").empty());
  EXPECT_STREQ(characters.GetAt(0).tabs.GetAt(0).image.Text(), (folder + "a.png").c_str());
  EXPECT_EQ(cache.GetCount(), 1u);
  EXPECT_DOUBLE_EQ(Button(0, 0).u, 50);
}

// The requester for a missing picture starts in its folder with its name, split at the last
// separator of its own: 表 and ソ end in 0x5C.
TEST_F(ImagesTest, MissingPictureWithJapaneseNamesIsSplitAtItsOwnSeparator) {
  const std::string folderName = "C:\\\x83\x5c\x83\x74\x83\x67\\", file = "\x95\x5c.png";
  AddCharacter({folderName + file}, 90, 45);
  host.Dialogs().QueueMessage(1);
  host.Dialogs().QueueFile({sim::FileAnswer::Cancel, {}});
  LoadTabImages(cache, characters, "3.0");
  const std::vector<std::string> asked =
      host.Log().Starting("file request3 4 load \"Load file\" type \"Images\" path ");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].substr(0, asked[0].find(" full ")),
            "file request3 4 load \"Load file\" type \"Images\" path " +
                sim::QuoteText(folderName) + " base " + sim::QuoteText(file));
}

// A folder or a named pipe (which would block a reader without a writer) is no picture file: it
// is asked about as a missing one, and a replacement naming one is skipped without a load.
TEST_F(ImagesTest, PathThatIsNoRegularFileReadsAsMissing) {
  std::vector<std::string> paths{folder + "folder.png"};
  std::filesystem::create_directory(paths[0]);
#ifndef _WIN32
  paths.push_back(folder + "pipe.png");
  ASSERT_EQ(mkfifo(paths[1].c_str(), 0600), 0);
#endif
  for (const std::string &path : paths) {
    characters.SetSize(0);
    AddCharacter({path}, 45, 45);
    host.Dialogs().QueueMessage(0);
    LoadTabImages(cache, characters, "3.0");
    EXPECT_TRUE(host.Log().Contains("message yesNo \"Warning\" \"Image " + path +
                                    " not found.\" \"Select other image?\" -> no"));
    host.Dialogs().QueueMessage(1);
    host.Dialogs().QueueFile({sim::FileAnswer::Choose, path});
    LoadTabImages(cache, characters, "3.0");
    EXPECT_EQ(cache.GetCount(), 0u) << path;
  }
  EXPECT_TRUE(host.Log().Starting("image load").empty()) << "the host never loads them";
}

// An old-format position so large that its conversion overflows reads as the default position.
TEST_F(ImagesTest, ConvertedPositionThatIsNotFiniteReadsAsTheDefault) {
  AddCharacter({folder + "a.png"}, 1e308, -1e308);
  LoadTabImages(cache, characters, "1.0");
  EXPECT_EQ(Button(0, 0).u, CButton().u);
  EXPECT_EQ(Button(0, 0).v, CButton().v);
}

TEST_F(ImagesTest, PictureWithoutPixmapIsNoPicture) {
  host.Images().FailPixmapCreation(true);
  AddCharacter({folder + "a.png"}, 90, 45);
  LoadTabImages(cache, characters, "1.0");
  EXPECT_EQ(cache.GetCount(), 0u);
  EXPECT_EQ(host.Images().BadPixmapCalls(), 0) << "no pixel is set on a missing pixmap";
  EXPECT_EQ(host.Images().ImageCount(), 0u);
  EXPECT_TRUE(std::isfinite(Button(0, 0).u));
  EXPECT_DOUBLE_EQ(Button(0, 0).u, 90) << "without a picture nothing is converted";
  EXPECT_EQ(FindImageEntry(cache, (folder + "a.png").c_str()), nullptr);
}

} // namespace
