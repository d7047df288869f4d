#include "tests/monkey/tBrokenDisc.h"

#include <filesystem>
#include <system_error>

#include "catalogue/Catalogue.h"
#include "tests/BitmapFixtures.h"
#include "tests/TestSupport.h"
#include "tests/WaveFixtures.h"

namespace {

namespace fs = std::filesystem;

std::string Cut(const std::string& bytes, size_t keep) {
  return bytes.substr(0, std::min(keep, bytes.size()));
}

std::string WithMagic(std::string bytes, const char* magic) {
  for (size_t i = 0; magic[i] != 0 && i < bytes.size(); ++i) {
    bytes[i] = magic[i];
  }
  return bytes;
}

// Bytes that look like nothing at all, always the same.
std::string Garbage(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<char>(seed >> 16);
  }
  return bytes;
}

// A RIFF AVI header whose chunks lie about their sizes, then garbage.
std::string LyingAvi() {
  return "RIFF" + Le32(0xFFFFFFF0u) + "AVI LIST" + Le32(0x7FFFFFFFu) + "hdrlavih" + Le32(56) +
         Garbage(56, 7) + "LIST" + Le32(4) + "movi" + Garbage(300, 8);
}

// Damaged copies of the good disc's assets, one way each.
struct tDamage {
  const char* m_File;
  std::string (*m_Make)(const std::string& good);
};

tBitmapFile Bitmap(int32_t width, int32_t height) {
  tBitmapFile file;
  file.m_Width = width;
  file.m_Height = height;
  return file;
}

const tDamage kDamages[] = {
    // A colour table that claims far more entries than 8 bits can index.
    {"main.bmp",
     [](const std::string&) {
       tBitmapFile file = Bitmap(800, 600);
       file.m_ColorsUsed = 100000;
       return file.Bytes();
     }},
    {"but_inst.bmp", [](const std::string& good) { return Cut(good, good.size() / 2); }},
    {"but_strt.bmp", [](const std::string& good) { return WithMagic(good, "XM"); }},
    // A width of two thousand million pixels.
    {"but_snd.bmp",
     [](const std::string&) {
       tBitmapFile file = Bitmap(0x7FFFFFFF, 96);
       file.m_RawPixels = std::string(64, '\1');
       return file.Bytes();
     }},
    {"but_exit.bmp", [](const std::string&) { return std::string(); }},
    // 24 bits a pixel: not a picture the menu draws.
    {"orvel.bmp",
     [](const std::string&) {
       tBitmapFile file = Bitmap(100, 160);
       file.m_BitCount = 24;
       file.m_TableEntries = 0;
       file.m_RawPixels = std::string(100 * 160 * 3, '\x40');
       return file.Bytes();
     }},
    // Two rows for four frames.
    {"anim_03.bmp", [](const std::string&) { return Bitmap(48, 2).Bytes(); }},
    // Rows stored top first (a negative height), and a colour count of -1.
    {"anim_04.bmp",
     [](const std::string&) {
       tBitmapFile file = Bitmap(48, 192);
       file.m_Height = -192;
       file.m_RawPixels = std::string(48 * 192, '\2');
       file.m_ColorsUsed = 0xFFFFFFFFu;
       return file.Bytes();
     }},
    // Run-length coded, which the menu does not read.
    {"matrix_1.bmp",
     [](const std::string&) {
       tBitmapFile file = Bitmap(40, 40);
       file.m_Compression = 1;
       file.m_RawPixels = Garbage(200, 3);
       return file.Bytes();
     }},
    // Pixels said to start far beyond the file's end.
    {"matrix_2.bmp",
     [](const std::string&) {
       tBitmapFile file = Bitmap(40, 40);
       file.m_Gap = 0x7FFFFF00u;
       file.m_CutAt = 2000;
       return file.Bytes();
     }},
    {"pijl_up.bmp", [](const std::string& good) { return Cut(good, 60); }},
    // A header that claims to be 2 GB long.
    {"pijl_dwn.bmp",
     [](const std::string&) {
       tBitmapFile file = Bitmap(40, 88);
       file.m_HeaderSize = 0x7FFFFFFFu;
       return file.Bytes();
     }},
    {"i_racer.bmp", [](const std::string& good) { return Garbage(good.size(), 11); }},
    {"p_spel.bmp", [](const std::string&) { return Bitmap(0, 0).Bytes(); }},
    // A format chunk that claims 4 GB.
    {"link.wav",
     [](const std::string&) {
       return Riff(ChunkClaiming("fmt ", 0xFFFFFFF0u, FmtBody(1, 1, 11025, 2, 16)));
     }},
    // A data chunk longer than the file.
    {"tune.wav",
     [](const std::string&) {
       return Riff(PcmFmt(2, 22050, 16) +
                   ChunkClaiming("data", 0x7FFFFFFFu, std::string(400, '\0')));
     }},
    // Not PCM, and no data at all.
    {"badpass.wav",
     [](const std::string&) { return Riff(Chunk("fmt ", FmtBody(2, 1, 11025, 256, 4))); }},
    // No channels, no rate, no bits.
    {"extro.wav", [](const std::string&) { return PcmWave(0, 0, 0, std::string(100, '\0')); }},
    {"intro.avi", [](const std::string&) { return Garbage(5000, 5); }},
    {"intro.wav", [](const std::string& good) { return TruncatedRiff(Cut(good, 80), 100000); }},
};

// Pages that lead nowhere, values a shell would act on, absurd sizes of text and lists.
std::string HostileCatalogue() {
  std::string text =
      "// a catalogue written to hurt\n"
      "#\n"
      "item_name = an item before any page\n"
      "item_run = before.exe\n"
      "##\n"
      "page_id = main\n"
      "page_image = _kd_data\\missing.bmp\n"
      "page_info = \"quotes\"; semicolons; $(touch /tmp/kd-monkey-pwned); `touch "
      "/tmp/kd-monkey-pwned`; %s%n%x\\n\n"
      "page_button_navigate = _kd_data\\but_strt.bmp\n"
      "page_button_install = _kd_data\\nothing.bmp\n"
      "page_button_run = _kd_data\n"
      "page_navigation_target = nowhere\n"
      "page_intro_avi = _kd_data\\intro.avi\n"
      "#\n"
      "item_name = Naar lijst\n"
      "item_target = lijst\n"
      "#\n"
      "item_name = Naar nergens\n"
      "item_target = nergens\n"
      "item_image = _kd_data\\i_racer.bmp\n"
      "#\n"
      "item_name = $(touch /tmp/kd-monkey-pwned)\n"
      "item_run = prog\\\"; touch /tmp/kd-monkey-pwned; echo \".exe\n"
      "item_install = `touch /tmp/kd-monkey-pwned`.exe\n"
      "item_menu_r = OPEN\n"
      "item_menu_i = close\n"
      "#\n"
      "item_name = Launch me\n"
      "item_run = a b\\c'd\\$(id)`id`.exe\n"
      "item_install = ..\\..\\..\\..\\etc\\passwd\n"
      "item_menu_r = launcher\n"
      "item_menu_i = sideways\n"
      "#\n"
      "item_name = Geheim\n"
      "item_password = :::\n"
      "item_run = docs\\x.pdf\n"
      "item_install = docs\\y.xls\n"
      "item_menu_r = open\n"
      "item_menu_i = open\n"
      "#\n"
      "item_name = Videos\n"
      "item_password = Hoeveel poten heeft een spin?:acht\n"
      "item_run = _kd_data\\intro.avi\n"
      "item_install = video\\none.avi\n"
      "item_image = _kd_data\\p_spel.bmp\n"
      "item_menu_r = open\n"
      "item_menu_i = open\n"
      "#\n"
      "item_name = Webs\n"
      "item_run = www\\index.html\n"
      "item_install = setup\\x.msi\n"
      "item_menu_r = close\n"
      "item_menu_i = open\n"
      "#\n"
      "item_name = Screencam\n"
      "item_run = video\\x.scm\n"
      "item_install = D:\\apps\\setup.exe\n"
      "item_menu_r = open\n"
      "item_menu_i = open\n"
      "##\n"
      "##\n"
      "page_id = lijst\n"
      "page_big_font =\n"
      "page_navigation_target = MAIN\n"
      "page_button_navigate = _kd_data\\pijl_up.bmp\n"
      "page_intro_avi = video\\missing.avi\n"
      "page_info = " +
      std::string(100000, 'W') + "\n";
  for (int i = 0; i < 1000; ++i) {
    std::string n = std::to_string(i);
    text += "#\nitem_name = Item " + n + " " + std::string(static_cast<size_t>(i % 300), 'x') +
            "\nitem_info = " + std::string(static_cast<size_t>(i * 7 % 2000), 'i') +
            "\nitem_target = " +
            (i % 3 == 0   ? "main"
             : i % 3 == 1 ? "lijst"
                          : "leeg") +
            "\nitem_image = _kd_data\\" + (i % 2 == 0 ? "main.bmp" : "i_racer.bmp") + "\n";
  }
  text +=
      "##\n"
      "page_id = leeg\n"
      "page_navigation_target = leeg\n"
      "#\n"
      "item_name = Alleen\n"
      "item_run = alleen.exe\n"
      "item_menu_r = close\n"
      "##\n"
      "page_id = main\n"
      "page_info = a second main, never found\n";
  return text;
}

}  // namespace

std::vector<std::string> BrokenDiscPages() {
  return {"main", "lijst", "leeg", "nergens"};
}

std::string BrokenSettings() {
  return std::string("\xFF\xFE\0\0garbage [HKEY\n\"sound\"=dword:zz\n", 34);
}

bool WriteBrokenDisc(const std::string& goodDisc, const std::string& root) {
  std::error_code error;
  fs::remove_all(root, error);
  fs::create_directories(root, error);
  fs::copy(goodDisc, root, fs::copy_options::recursive, error);
  if (error) {
    return false;
  }
  const std::string data = root + "/_kd_data/";
  for (const tDamage& damage : kDamages) {
    std::string good = ReadFile(data + damage.m_File).value_or("");
    WriteFile(data + damage.m_File, damage.m_Make(good));
  }
  // Missing ones, and a folder where a picture should be.
  fs::remove(data + "but_back.bmp", error);
  fs::remove(data + "click.wav", error);
  fs::remove(data + "kd_anim.bmp", error);
  fs::create_directories(data + "kd_anim.bmp", error);
  // Page videos: garbage with a lying header, and one whose sound track is a folder.
  WriteFile(root + "/video/trailer.avi", LyingAvi());
  fs::remove(root + "/video/uitleg.wav", error);
  fs::create_directories(root + "/video/uitleg.wav", error);
  std::string catalogue = HostileCatalogue();
  ScrambleBytes(catalogue);
  WriteFile(data + "pages.dat", catalogue);
  return !error;
}
