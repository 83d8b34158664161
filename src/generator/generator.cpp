/*
 * Builds the text of a line description and of a service description for a random scenario of a
 * given length, every line ending in CR LF. generate_scenario lays out the objects first with
 * plan_objects, then writes the line sections, then the service sections, all drawing from one
 * Random. The sections and their draws run in a fixed order, so a seed gives the same texts only
 * as long as that order stays.
 */
#include "generator/generator.h"

#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "generator/generator_layout.h"

namespace brevanto {
namespace {

// The longest a body curve may reach: the line reader's metre counter stops
// at 1,000,000.
constexpr int64_t kLastCurveMetre = 999999;

void add_line(std::string& out, std::string_view text) {
  out.append(text);
  out.append("\r\n");
}

// "keyword,  v1,  v2, ..." with the values as whole numbers.
void add_entry(std::string& out, std::string_view keyword, std::initializer_list<int64_t> values) {
  // For example, keyword "pendenza" with values {300, -5} gives "pendenza,  300,  -5" and CR LF.
  out.append(keyword);
  for (int64_t v : values) {
    out.append(",  ");
    out.append(std::to_string(v));
  }
  out.append("\r\n");
}

// Division truncates, so for the non-negative metres passed here 1234 with step 50 gives 1200.
int64_t round_down(int64_t metres, int64_t step) {
  return metres / step * step;
}

void write_line_general(std::string& out, int32_t length) {
  add_line(out, "[generale]");
  add_entry(out, "lunghezza percorso", {length});
  add_entry(out, "progressiva chilometrica uno", {0, 0, 0});
  add_entry(out, "progressiva chilometrica due", {0, 0, 0});
  add_entry(out, "progressiva chilometrica tre", {0, 0, 0});
  add_entry(out, "sfondo uno", {1});
  add_entry(out, "sfondo due", {0});
  add_entry(out, "sfondo tre", {0});
  // A length of 12345 gives 6150 and 12300.
  add_entry(out, "ripetizione segnali 4 codici",
            {round_down(length / 2, 50), round_down(length, 50)});
}

// Curves of every class and both sides, a short straight between each two.
void write_curves(std::string& out, int32_t length, Random& random) {
  add_line(out, "[curve]");
  // Every start is 500 plus multiples of 50, and a curve whose end would pass the line's end or
  // metre 999999 ends the list, so none is written beyond either.
  const int64_t last = std::min<int64_t>(length, kLastCurveMetre);
  int64_t start = 500;
  for (;;) {
    const int64_t span = 50 * random.between(2, 14);
    if (start + span > last) break;
    std::string keyword = random.chance(50) ? "curvas" : "curvad";
    keyword += static_cast<char>('1' + random.between(0, 5));
    add_entry(out, keyword, {start, span});
    start += span + 50 * random.between(2, 10);
  }
}

void write_gradients(std::string& out, int32_t length, Random& random) {
  add_line(out, "[pendenze]");
  // The first entry is at metre 0 for any non-negative length, and every later one at a multiple
  // of 50 no farther than the length.
  for (int64_t p = 0; p <= length; p += 50 * random.between(10, 60)) {
    add_entry(out, "pendenza", {p, random.between(-25, 25)});
  }
}

// At most 80 tunnels, a tenth of them long ones (type above 10), which lay
// free tunnel marks.
void write_tunnels(std::string& out, int32_t length, Random& random) {
  add_line(out, "[montagne]");
  // A line of 250000 m gets 25 tunnels, one per 10000 m; below 10000 m the count is 0, and max
  // keeps the spacing's divisor from being zero.
  const int64_t count = std::min<int64_t>(80, length / 10000);
  const int64_t spacing = length / std::max<int64_t>(count, 1);
  for (int64_t i = 0; i < count; ++i) {
    const int64_t inizio = round_down(i * spacing + random.between(0, 2000), 50);
    const int64_t fine = inizio + 50 * random.between(4, 60);
    const int32_t tipo = random.between(1, 3) + (random.chance(10) ? 10 : 0);
    add_entry(out, "montagna", {inizio, fine, tipo});
  }
}

// Three rows of 12 characters, as the simulator shows them.
std::string board_text(size_t number, int32_t position) {
  std::string rows[3] = {"Posto " + std::to_string(number + 1), "km " + std::to_string(position),
                         "a 250M"};
  std::string text;
  for (std::string& row : rows) {
    // resize pads a short row with spaces and cuts a long one, so number 0 at 1500 gives "(Posto 1
    // )(km 1500     )(a 250M      )".
    row.resize(12, ' ');
    text += "(" + row + ")";
  }
  return text;
}

void write_boards(std::string& out, const ObjectLayout& layout, Random& random) {
  add_line(out, "[cartelli]");
  for (int32_t position : layout.speed_boards) {
    const int32_t a = 10 * random.between(6, 15);
    const int32_t b = 10 * random.between(6, 15);
    // The second drawn speed is written twice, followed by fixed trailing fields.
    out.append("indicatori_vmax,  " + std::to_string(position) + ",  " + std::to_string(a) + ",  " +
               std::to_string(b) + ",  " + std::to_string(b) + ",  0,  ,  ,  ,  0\r\n");
  }
  add_line(out, "[indicazioni]");
  // Boards are numbered from 1 in the order of the layout.
  for (size_t i = 0; i < layout.indication_boards.size(); ++i) {
    const int32_t position = layout.indication_boards[i];
    add_line(out, "cartello_indicatore,  " + std::to_string(position) + ",   " +
                      board_text(i, position));
  }
}

std::string line_description(int32_t length, const ObjectLayout& layout, Random& random) {
  std::string out;
  write_line_general(out, length);
  write_curves(out, length, random);
  write_gradients(out, length, random);
  write_tunnels(out, length, random);
  write_boards(out, layout, random);
  add_line(out, "[fine]");
  return out;
}

void write_service_general(std::string& out) {
  add_line(out, "[generale]");
  add_entry(out, "numero vetture", {6});
  add_entry(out, "percentuale massa frenata", {135});
  add_entry(out, "sabbia", {100});
  // The clock line is a fixed literal, spacing included, rather than an add_entry list.
  add_line(out, "orologio,    7               0             45 ");
}

// Speed limits every 200 to 600 m: thousands of lines on the longest line.
void write_profile(std::string& out, int32_t length, Random& random) {
  add_line(out, "[aderenze]");
  // Adhesion and speed limit entries both start at metre 0 and stop at the last multiple of 50 no
  // farther than the length; speeds are multiples of 10.
  for (int64_t p = 0; p <= length; p += 50 * random.between(100, 300)) {
    add_entry(out, "aderenza", {p, random.between(70, 100)});
  }
  add_line(out, "[vel_limite]");
  for (int64_t p = 0; p <= length; p += 50 * random.between(4, 12)) {
    add_entry(out, "velocita", {p, 10 * random.between(3, 16)});
  }
}

void write_stations(std::string& out, const ObjectLayout& layout) {
  add_line(out, "[stazioni]");
  for (size_t k = 0; k < layout.stations.size(); ++k) {
    const StationPlan& s = layout.stations[k];
    // Times start at 7:01:00, one second later per 20 m and 45 s later per station: station k = 2
    // at 20000 m gives 26350 s, written 7, 19, 10.
    const int64_t seconds = 7 * 3600 + 60 + s.position / 20 + 45 * static_cast<int64_t>(k);
    // A tipo below 25 takes the first group of fixed fields, any other the second.
    const bool marked = s.tipo < 25;
    out.append("stazione,  " + std::to_string(s.position) + ", " + std::to_string(s.tipo) + ",  " +
               std::to_string(s.length) + ",  0, 0, 0,  " +
               (marked ? "1,1,0,  2,1,1,  0" : "0,0,0,  0,0,0,  30") + ",  " +
               std::to_string(seconds / 3600) + ", " + std::to_string(seconds / 60 % 60) + ", " +
               std::to_string(seconds % 60) + ", Stazione " + std::to_string(k + 1) + "\r\n");
  }
}

void write_service_objects(std::string& out, const ObjectLayout& layout, Random& random) {
  add_line(out, "[rallentamenti]");
  for (const SlowdownPlan& s : layout.slowdowns) {
    add_entry(out, "rallentamento", {s.x, s.v, s.l, s.f_tt, s.f_ta, s.d_v});
  }
  // sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo: the kinds of signal a line has.
  static constexpr int32_t kSignals[4][10] = {{2, 4, 1, 1, 0, 2, 2, 1, 1, 255},
                                              {1, 5, 1, 1, 0, 2, 2, 1, 1, 0},
                                              {2, 5, 4, 1, 0, 2, 2, 1, 1, 0},
                                              {2, 4, 1, 1, 0, 2, 2, 1, 1, 135}};
  add_line(out, "[segnali]");
  for (int32_t position : layout.signals) {
    // Each signal takes one of the four rows above, drawn anew per signal.
    const int32_t* v = kSignals[random.between(0, 3)];
    add_entry(out, "segnale",
              {position, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
  }
  add_line(out, "[codici]");
  for (const CodeLinePlan& c : layout.code_lines) {
    add_entry(out, "abbattimento", {c.position, c.value});
  }
}

std::string service_description(int32_t length, const ObjectLayout& layout, Random& random) {
  std::string out;
  write_service_general(out);
  write_profile(out, length, random);
  write_stations(out, layout);
  write_service_objects(out, layout, random);
  add_line(out, "[fine]");
  return out;
}

}  // namespace

GeneratedSources generate_scenario(int32_t length, uint64_t seed) {
  // Rejects the length before any draw, so no text is made for an out-of-range line.
  if (length < kShortestGeneratedLine || length > kLongestGeneratedLine) {
    throw std::invalid_argument("line length out of range");
  }
  Random random(seed);
  const ObjectLayout layout = plan_objects(length, random);
  GeneratedSources sources;
  sources.line_description = line_description(length, layout, random);
  sources.service_description = service_description(length, layout, random);
  return sources;
}

}  // namespace brevanto
