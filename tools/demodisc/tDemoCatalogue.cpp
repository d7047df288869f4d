/*
 * Keeps the catalogue's text in code and turns it into disc files. The raw page text has its \xHH
 * escapes turned into bytes and is checked for bytes its stored form can't carry. It is then read
 * back as pages, so that every .exe an item runs or installs gets a small shell script at its
 * lower-case, slash-separated path. Make adds the documents first (a welcome page, a price list,
 * two hand-built PDFs and two plain-text files), then the scripts, and last the catalogue after
 * ScrambleBytes has been applied to it.
 */
#include "tools/demodisc/tDemoCatalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <set>

#include "catalogue/Catalogue.h"
#include "catalogue/tPage.h"

namespace {

// This is the stored catalogue's path on the disc; Make adds it as the last file.
constexpr char kStoredCatalogue[] = "_kd_data/pages.dat";
// EndsWith compares against this in lower case, so it must stay lower case; RACER.EXE matches too.
constexpr char kProgramEnding[] = ".exe";

// Bytes whose stored form the reader would take for something else: a line end, the end of the
// file, or a zero that cuts the line short.
constexpr unsigned char kUnstorable[] = {0xF5, 0xF2, 0xE5, 0xFF};

// The catalogue's text is Windows-1252: "\xE9" is e-acute, "\xEB" e-diaeresis.
constexpr char kPages[] = R"(// KaderonCD 12, the demo disc. Pages start at "##", items at "#".
##
page_id = main
page_image = _kd_data\p_main.bmp
page_info = Welkom bij KaderonCD 12, de demo-disc. Kies een rubriek in de lijst rechts; met de knop Terug kom je weer hier.
page_big_font = 1
page_button_navigate =
page_button_install = _kd_data\but_inst.bmp
page_button_run = _kd_data\but_strt.bmp
#
item_name = Spellen
item_info = Twintig demo's van de nieuwste spellen, van racen tot puzzelen.
item_target = spellen
#
item_name = Programma's en documenten
item_info = Handige programma's, een prijslijst, een handleiding en onze website.
item_target = programmas
#
item_name = Video's
item_info = Kijk hoe het menu werkt en bekijk de trailer.
item_target = videos
#
item_name = Het blad
item_info = Wat er in dit nummer van Kaderon staat.
item_target = blad
#
item_name = Over deze disc
item_info = KaderonCD 12 is gemaakt door Orvel Productions. Alle programma's op deze disc zijn demo's of gratis versies.
##
page_id = spellen
page_image = _kd_data\p_spel.bmp
page_info = Twintig spellen om te proberen. Kies een spel en klik op Start.
page_big_font = 0
page_button_navigate = _kd_data\but_back.bmp
page_button_install = _kd_data\but_inst.bmp
page_button_run = _kd_data\but_strt.bmp
page_navigation_target = main
#
item_name = Kaderon Racer
item_info = Scheur met 200 km per uur door de straten van Kaderon. Met twee spelers op \xE9\xE9n toetsenbord!
item_image = _kd_data\i_racer.bmp
item_run = spellen\racer\racer.exe
item_install = spellen\racer\setup.exe
item_menu_r = launcher
item_menu_i = close
#
item_name = Puzzelpaleis
item_info = Honderd puzzels, van makkelijk tot onmogelijk.
item_image = _kd_data\i_puzzel.bmp
item_run = spellen\puzzel\puzzel.exe
item_menu_r = close
#
item_name = Ruimteruiters
item_info = Verdedig de melkweg tegen de Zorgons.
item_run = spellen\ruimte\ruimte.exe
#
item_name = Tulpentuin Tycoon
item_info = Bouw het grootste bollenbedrijf van Holland.
item_run = spellen\tulpen\tulpen.exe
item_menu_r = open
#
item_name = Dijkwachter
item_info = Houd het water tegen voor het te laat is.
item_run = spellen\dijk\dijk.exe
#
item_name = Molenmeester
item_info = Maal graan, verkoop meel en word de rijkste molenaar van het land.
item_run = spellen\molen\molen.exe
#
item_name = Grachtengevecht
item_info = Een bootjesrace door de grachten van Amsterdam.
item_run = spellen\gracht\gracht.exe
item_menu_r = close
#
item_name = Fietskoerier
item_info = Bezorg pakjes door weer en wind.
item_run = spellen\fiets\fiets.exe
#
item_name = Kaasmarkt
item_info = Handel in kaas op de markt van Alkmaar.
item_run = spellen\kaas\kaas.exe
#
item_name = Polderpiloot
item_info = Vlieg laag over de polder, maar pas op voor de molens.
item_run = spellen\polder\polder.exe
#
item_name = Schaatskoorts
item_info = Rijd de Elfstedentocht, als het ijs het houdt.
item_run = spellen\schaats\schaats.exe
#
item_name = Zeeslag 2000
item_info = Het bekende spel tegen de computer, met geluid en idee\xEBn van lezers.
item_run = spellen\zeeslag\zeeslag.exe
item_menu_r = open
#
item_name = Klompenkwartet
item_info = Een kaartspel voor de hele familie.
item_run = spellen\kwartet\kwartet.exe
#
item_name = Stroopwafelstorm
item_info = Vang de wafels voor ze op de grond vallen.
item_run = spellen\wafel\wafel.exe
#
item_name = Bollenrace
item_info = Race door de bollenvelden in het voorjaar.
item_run = spellen\bollen\bollen.exe
#
item_name = Nachtmerrie (16+)
item_info = Een griezelig avonturenspel. Niet voor kinderen!
item_image = _kd_data\i_nacht.bmp
item_run = spellen\nacht\nacht.exe
item_password = Hoeveel poten heeft een spin?:acht
#
item_name = Sluiswachter
item_info = Laat de schepen door de sluis zonder dat het water overloopt.
item_run = spellen\sluis\sluis.exe
#
item_name = Windkracht 10
item_info = Zeil de Noordzee over in een storm.
item_run = spellen\wind\wind.exe
#
item_name = Drop Doolhof
item_info = Vind de uitgang en eet onderweg zo veel mogelijk drop.
item_run = spellen\drop\drop.exe
#
item_name = Hunebedden
item_info = Bouw een hunebed, steen voor steen.
item_run = spellen\hunebed\hunebed.exe
##
page_id = programmas
page_image = _kd_data\p_tools.bmp
page_info = Programma's, documenten en onze website.
page_button_navigate = _kd_data\but_back.bmp
page_button_install = _kd_data\but_inst.bmp
page_button_run = _kd_data\but_strt.bmp
page_navigation_target = main
#
item_name = Rekenmachine
item_info = Een rekenmachine die naast het menu open blijft.
item_run = programma\rekenen\rekenen.exe
item_menu_r = open
#
item_name = KaderonCD op het web
item_info = Het laatste nieuws over KaderonCD op onze website.
item_image = _kd_data\i_web.bmp
item_run = http://www.kaderon.nl/nummer12/index.html
item_menu_r = open
#
item_name = Welkomstpagina
item_info = Een webpagina op de disc, in je eigen browser.
item_run = docs\welkom.htm
item_menu_r = open
#
item_name = Prijslijst
item_info = Alle prijzen van dit nummer in een rekenblad.
item_image = _kd_data\i_lijst.bmp
item_run = docs\prijzen.xls
#
item_name = Handleiding (PDF)
item_info = De handleiding van de disc. Je hebt er Adobe Acrobat Reader voor nodig.
item_run = docs\handleiding.pdf
#
item_name = KaderonCD installeren
item_info = Zet het menu op je harde schijf met de Windows Installer.
item_install = setup\kaderon.msi
##
page_id = videos
page_image = _kd_data\p_video.bmp
page_info = Video's over KaderonCD. Klik ergens om een video te stoppen.
page_intro_avi = video\trailer.avi
page_button_navigate = _kd_data\but_back.bmp
page_button_install = _kd_data\but_inst.bmp
page_button_run = _kd_data\but_strt.bmp
page_navigation_target = main
#
item_name = Uitleg: zo werkt het menu
item_info = Een korte video over het menu, met geluid.
item_image = _kd_data\i_film.bmp
item_run = video\uitleg.avi
#
item_name = Rondleiding (ScreenCam)
item_info = Een rondleiding langs de disc, opgenomen met Lotus ScreenCam.
item_run = video\rondleiding.scm
#
item_name = De trailer nog eens
item_info = De trailer van dit nummer.
item_run = video\trailer.avi
##
page_id = blad
page_image = _kd_data\p_blad.bmp
page_info = Deze pagina heeft \xE9\xE9n onderdeel: de inhoud van het blad.
page_big_font = 1
page_button_navigate = _kd_data\but_back.bmp
page_button_install = _kd_data\but_inst.bmp
page_button_run = _kd_data\but_strt.bmp
page_navigation_target = main
#
item_name = Inhoud van nummer 12
item_info = De inhoud van dit nummer als PDF-bestand.
item_run = docs\inhoud.pdf
)";

// The raw text spells its Windows-1252 letters as "\xHH": here they become the bytes.
std::string WithEscapes(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape needs the backslash, the x and two hex digits all inside the text, so i + 3 must
    // be a valid index. A shorter or malformed escape is copied as it stands, and the backslashes
    // in paths such as _kd_data\p_main.bmp pass through because no x follows them.
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
      // Two hex digits give a value from 0 to 255, which is stored as one char; i then skips the x
      // and both digits.
      bytes += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// Only the text is lowered, so the ending must be given in lower case. A text shorter than the
// ending, such as an empty install path, never matches.
bool EndsWith(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) {
    return false;
  }
  for (size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - ending.size() + i])) !=
        ending[i]) {
      return false;
    }
  }
  return true;
}

// A small PDF document: one A4 page with a title and lines of text in Helvetica.
std::string PdfDocument(const std::string& title, const std::vector<std::string>& lines) {
  // PDF strings are closed by a parenthesis and use the backslash as their escape, so these three
  // characters get a backslash in front. Other bytes, Windows-1252 letters included, go in
  // unchanged, and the font's WinAnsiEncoding maps them.
  auto escaped = [](const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '(' || c == ')' || c == '\\') {
        out += '\\';
      }
      out += c;
    }
    return out;
  };
  // The title is set at 24 points, 72 points from the left and 760 up from the bottom of the 595
  // by 842 point page.
  std::string content = "BT /F1 24 Tf 72 760 Td (" + escaped(title) + ") Tj ET\n";
  content += "BT /F1 12 Tf 16 TL 72 720 Td\n";
  for (const std::string& line : lines) {
    content += "(" + escaped(line) + ") Tj T*\n";
  }
  content += "ET\n";
  // Objects are numbered from 1 in this order, and the references 2 0 R through 5 0 R and /Root 1
  // 0 R depend on that order; reordering the array breaks the document.
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
      "/Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  // Each object's byte offset is recorded before the object is appended, for use in the
  // cross-reference table.
  for (size_t i = 0; i < std::size(objects); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t table = pdf.size();
  // The table lists object 0 as the head of the free list plus one entry per object, so five
  // objects give "0 6".
  pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[32];
    // Each entry is exactly 20 bytes: ten digits, a space, five digits, a space, n, a space and
    // the newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  // startxref gives the byte where "xref" begins; that position was taken before the table was
  // written.
  pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
  return pdf;
}

// AddDocuments writes this as docs/welkom.htm; its charset declaration matches the Windows-1252
// text of the catalogue.
constexpr char kWelcomePage[] = R"(<!DOCTYPE html>
<html lang="nl">
<head>
<meta charset="windows-1252">
<title>Welkom bij KaderonCD 12</title>
</head>
<body style="background: #000033; color: #ffffff; font-family: Arial, sans-serif">
<h1 style="color: #ff9900">Welkom bij KaderonCD 12</h1>
<p>Deze pagina staat op de disc en opent in je eigen browser.</p>
<p>Op deze disc: twintig spellen, handige programma's, documenten en video's.</p>
<p>Veel plezier, de redactie van Kaderon.</p>
</body>
</html>
)";

// A price list as tab-separated columns, which spreadsheet programs open as a sheet.
constexpr char kPriceList[] =
    "Artikel\tPrijs (gulden)\n"
    "KaderonCD los nummer\t14,95\n"
    "Jaarabonnement\t149,00\n"
    "Verzamelband\t24,50\n"
    "Kaderon T-shirt\t29,95\n";

// These plain-text bytes are written at setup/kaderon.msi, the install path the programmas page
// names.
constexpr char kInstallerPackage[] =
    "KaderonCD 12 installer package (a stand-in for the demo disc: the real disc carries a "
    "Windows Installer package here).\n";

// These plain-text bytes are written at video/rondleiding.scm, the path run by the tour item on
// the videos page.
constexpr char kScreenRecording[] =
    "KaderonCD 12 guided tour (a stand-in for the demo disc: the real disc carries a Lotus "
    "ScreenCam 97 movie here).\n";

// The text in single quotes for the shell, quotes within it included.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Inside single quotes only the quote itself is special, so each quote becomes '\'' (close the
    // quotes, add an escaped quote, reopen them): it's becomes 'it'\''s'.
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// The script that stands in for a program: it notes that it was started, and with what, in a
// file beside itself (or in the temporary folder when the disc can't be written to), and ends.
std::string StandIn(const std::string& name, const std::string& twin) {
  // The log is named after the last part of the twin: spellen/racer/racer gives racer.log. With no
  // slash, rfind returns npos, and npos + 1 wraps to 0, so the whole twin is used.
  std::string log = twin.substr(twin.rfind('/') + 1) + ".log";
  // The script writes the quoted started line and then each argument on its own line, first to a
  // file beside itself (dirname of $0). Only when that redirection fails, with its error hidden,
  // does the same note go to $TMPDIR or /tmp. Quoting keeps an apostrophe in an item name from
  // ending the printf argument.
  return "#!/bin/sh\n"
         "# " +
         name +
         ": a stand-in on the KaderonCD demo disc for a Windows program.\n"
         "# It notes that it was started, and with which arguments, in " +
         log +
         ", and ends.\n"
         "note() {\n"
         "  printf '%s\\n' " +
         ShellQuoted(name + " is gestart.") +
         "\n"
         "  for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done\n"
         "}\n"
         "{ note \"$@\" > \"$(dirname -- \"$0\")/" +
         log +
         "\"; } 2>/dev/null ||\n"
         "  note \"$@\" > \"${TMPDIR:-/tmp}/" +
         log +
         "\"\n"
         "exit 0\n";
}

}  // namespace

// Returns the catalogue with its escapes turned into bytes; Make checks, reads and stores this
// form.
std::string tDemoCatalogue::PlainText() {
  return WithEscapes(kPages);
}

// spellen\racer\setup.exe becomes spellen/racer/setup. A path without .exe keeps its ending and is
// only given slashes and lower case.
std::string tDemoCatalogue::NativeTwin(const std::string& windowsPath) {
  std::string twin = windowsPath;
  if (EndsWith(twin, kProgramEnding)) {
    twin.resize(twin.size() - std::string_view(kProgramEnding).size());
  }
  std::replace(twin.begin(), twin.end(), '\\', '/');
  std::transform(twin.begin(), twin.end(), twin.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return twin;
}

// Adds the files that non-program items open, under the slash-separated, lower-case form of the
// paths the catalogue gives them.
void tDemoCatalogue::AddDocuments(std::vector<tDemoFile>& files) {
  files.push_back({"docs/welkom.htm", kWelcomePage});
  files.push_back({"docs/prijzen.xls", kPriceList});
  files.push_back({"docs/handleiding.pdf",
                   PdfDocument("Handleiding KaderonCD 12",
                               {"Start het menu vanaf de disc.",
                                "Kies een rubriek in de lijst en daarna een titel.",
                                "Met Start begin je een programma, met Installeer zet je het op "
                                "je harde schijf.",
                                "Met Geluid zet je de muziek aan of uit; Einde sluit het menu."})});
  files.push_back(
      {"docs/inhoud.pdf",
       PdfDocument("Kaderon nummer 12", {"Nieuws uit de computerwereld", "Getest: tien spellen",
                                         "Cursus: je eigen webpagina", "Vragen van lezers"})});
  files.push_back({"setup/kaderon.msi", kInstallerPackage});
  files.push_back({"video/rondleiding.scm", kScreenRecording});
}

// The plain text is parsed with ReadPages, so the program paths come from the parsed items rather
// than from a search of the text.
void tDemoCatalogue::AddPrograms(const std::string& plainText, std::vector<tDemoFile>& files) {
  std::vector<std::unique_ptr<tPage>> pages;
  ReadPages(plainText, false, pages);
  // Holds every twin already added. The first item that names a program gives its name to the
  // script, and later items naming the same .exe add nothing.
  std::set<std::string> written;
  for (const std::unique_ptr<tPage>& page : pages) {
    for (const std::unique_ptr<tPageItem>& item : page->m_Items) {
      // Both the run path and the install path are checked; a link, a document or an empty path
      // fails the .exe test and gets no script.
      for (const std::string* path : {&item->m_Run, &item->m_Install}) {
        if (!EndsWith(*path, kProgramEnding)) {
          continue;
        }
        std::string twin = NativeTwin(*path);
        if (written.insert(twin).second) {
          files.push_back({twin, StandIn(item->m_Name, twin), true});
        }
      }
    }
  }
}

bool tDemoCatalogue::Make(std::vector<tDemoFile>& files, std::string& error) {
  std::string text = PlainText();
  // The check runs over the plain text, before ScrambleBytes, and stops at the first such byte,
  // reporting it in hex together with its index.
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (std::find(std::begin(kUnstorable), std::end(kUnstorable), byte) != std::end(kUnstorable)) {
      char where[64];
      std::snprintf(where, sizeof where, "byte 0x%02X at %zu", byte, i);
      error = std::string("the catalogue holds a byte its stored form can't carry: ") + where;
      return false;
    }
  }
  // The order is documents, then scripts, then the stored catalogue, so the catalogue ends the
  // list of files.
  AddDocuments(files);
  AddPrograms(text, files);
  // ScrambleBytes works on a copy, so text stays in its plain form.
  std::string stored = text;
  ScrambleBytes(stored);
  files.push_back({kStoredCatalogue, stored});
  return true;
}
