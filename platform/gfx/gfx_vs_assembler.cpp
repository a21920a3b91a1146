// The vs.1.0/1.1 assembler: one statement a line, ';' or '//' comments, the
// version line first, then instructions "op dst, src, ..." and "def cN, a, b, c, d".
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/gfx/gfx_vertex_shader.h"
#include "platform/gfx/gfx_vs_rules.h"

namespace {

struct MNEMONIC {
  const char* name;
  uint16_t opcode;
  uint16_t slots;  // instruction slots the validator counts
};

constexpr MNEMONIC MNEMONICS[] = {
    {"nop", GFX_VSO_NOP, 1},   {"mov", GFX_VSO_MOV, 1},   {"add", GFX_VSO_ADD, 1},   {"sub", GFX_VSO_SUB, 1},
    {"mad", GFX_VSO_MAD, 1},   {"mul", GFX_VSO_MUL, 1},   {"rcp", GFX_VSO_RCP, 1},   {"rsq", GFX_VSO_RSQ, 1},
    {"dp3", GFX_VSO_DP3, 1},   {"dp4", GFX_VSO_DP4, 1},   {"min", GFX_VSO_MIN, 1},   {"max", GFX_VSO_MAX, 1},
    {"slt", GFX_VSO_SLT, 1},   {"sge", GFX_VSO_SGE, 1},   {"exp", GFX_VSO_EXP, 12},  {"log", GFX_VSO_LOG, 12},
    {"lit", GFX_VSO_LIT, 1},   {"dst", GFX_VSO_DST, 1},   {"frc", GFX_VSO_FRC, 3},   {"m4x4", GFX_VSO_M4X4, 4},
    {"m4x3", GFX_VSO_M4X3, 3}, {"m3x4", GFX_VSO_M3X4, 4}, {"m3x3", GFX_VSO_M3X3, 3}, {"m3x2", GFX_VSO_M3X2, 2},
    {"expp", GFX_VSO_EXPP, 1}, {"logp", GFX_VSO_LOGP, 1}, {"def", GFX_VSO_DEF, 0},
};

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// A decimal register number of at most four digits covering the whole text.
bool number(std::string_view text, uint32_t* out) {
  if (text.empty() || text.size() > 4) return false;
  uint32_t value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + static_cast<uint32_t>(ch - '0');
  }
  *out = value;
  return true;
}

int component(char ch) {
  switch (ch) {
    case 'x':
    case 'r': return 0;
    case 'y':
    case 'g': return 1;
    case 'z':
    case 'b': return 2;
    case 'w':
    case 'a': return 3;
    default: return -1;
  }
}

// "c[a0.x + 5]", "c[5 + a0.x]", "c[a0.x]", "c[7]" (text lower case, blanks kept).
bool relative_constant(std::string_view inside, GFX_VS_OPERAND* out) {
  std::string compact;
  for (char ch : inside) {
    if (!std::isspace(static_cast<unsigned char>(ch))) compact += ch;
  }
  std::string_view text = compact;
  uint32_t offset = 0;
  bool relative = false;
  size_t plus = text.find('+');
  std::string_view parts[2] = {text.substr(0, plus), plus == std::string_view::npos ? "" : text.substr(plus + 1)};
  if (plus != std::string_view::npos && parts[1].empty()) return false;
  bool have_offset = false;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (part == "a0.x") {
      if (relative) return false;
      relative = true;
    } else if (!have_offset && number(part, &offset)) {
      have_offset = true;
    } else {
      return false;
    }
  }
  if (!relative && !have_offset) return false;
  out->type = GFX_VSR_CONST;
  out->number = static_cast<uint16_t>(offset);
  out->relative = relative;
  return offset < 2048;
}

// The register part of an operand (before any '.'); text lower case.
bool register_name(std::string_view text, GFX_VS_OPERAND* out) {
  *out = GFX_VS_OPERAND{};
  uint32_t n = 0;
  if (text.size() >= 3 && text[0] == 'c' && text[1] == '[' && text.back() == ']') {
    return relative_constant(text.substr(2, text.size() - 3), out);
  }
  if (text == "opos") return out->type = GFX_VSR_RASTER, out->number = 0, true;
  if (text == "ofog") return out->type = GFX_VSR_RASTER, out->number = 1, true;
  if (text == "opts") return out->type = GFX_VSR_RASTER, out->number = 2, true;
  if (text.size() > 2 && text.substr(0, 2) == "od" && number(text.substr(2), &n)) {
    return out->type = GFX_VSR_COLOUR, out->number = static_cast<uint16_t>(n), true;
  }
  if (text.size() > 2 && text.substr(0, 2) == "ot" && number(text.substr(2), &n)) {
    return out->type = GFX_VSR_TEXTURE, out->number = static_cast<uint16_t>(n), true;
  }
  if (text.size() < 2 || !number(text.substr(1), &n)) return false;
  out->number = static_cast<uint16_t>(n);
  switch (text[0]) {
    case 'r': out->type = GFX_VSR_TEMP; return true;
    case 'v': out->type = GFX_VSR_INPUT; return true;
    case 'c': out->type = GFX_VSR_CONST; return true;
    case 'a': out->type = GFX_VSR_ADDRESS; return true;
    default: return false;
  }
}

// Splits "name.suffix"; the '.' inside c[a0.x] does not count.
void split_suffix(std::string_view text, std::string_view* name, std::string_view* suffix) {
  const size_t close = text.rfind(']');
  const size_t dot = text.find('.', close == std::string_view::npos ? 0 : close);
  *name = text.substr(0, dot);
  *suffix = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
}

bool destination(std::string_view text, GFX_VS_OPERAND* out) {
  std::string_view name;
  std::string_view suffix;
  split_suffix(text, &name, &suffix);
  if (!register_name(name, out) || out->relative) return false;
  if (suffix.data() == nullptr) {
    out->mask = 15;
    return true;
  }
  int last = -1;
  for (char ch : suffix) {
    const int c = component(ch);
    if (c <= last) return false;  // in order, each once
    out->mask = static_cast<uint8_t>(out->mask | 1 << c);
    last = c;
  }
  return out->mask != 0;
}

bool source(std::string_view text, GFX_VS_OPERAND* out) {
  bool negate = false;
  if (!text.empty() && text[0] == '-') {
    negate = true;
    text = trim(text.substr(1));
  }
  std::string_view name;
  std::string_view suffix;
  split_suffix(text, &name, &suffix);
  if (!register_name(name, out)) return false;
  out->negate = negate;
  out->swizzle = 0xE4;  // x, y, z, w
  if (suffix.data() == nullptr) return true;
  if (suffix.empty() || suffix.size() > 4) return false;
  int c = 0;
  out->swizzle = 0;
  for (size_t i = 0; i < 4; ++i) {
    // A short swizzle repeats its last component.
    if (i < suffix.size()) c = component(suffix[i]);
    if (c < 0) return false;
    out->swizzle = static_cast<uint8_t>(out->swizzle | c << (2 * i));
  }
  return true;
}

uint32_t destination_token(const GFX_VS_OPERAND& d) {
  return 0x80000000u | uint32_t{d.type} << 28 | uint32_t{d.mask} << 16 | d.number;
}

uint32_t source_token(const GFX_VS_OPERAND& s) {
  return 0x80000000u | uint32_t{s.type} << 28 | (s.negate ? 1u << 24 : 0u) | uint32_t{s.swizzle} << 16 |
         (s.relative ? 0x2000u : 0u) | s.number;
}

bool float_value(std::string_view text, float* out) {
  std::string copy(trim(text));
  if (!copy.empty() && (copy.back() == 'f' || copy.back() == 'F')) copy.pop_back();
  if (copy.empty()) return false;
  // Decimal only: no hexadecimal, infinity or NaN words.
  for (char ch : copy) {
    if (!std::isdigit(static_cast<unsigned char>(ch)) && std::strchr("+-.eE", ch) == nullptr) return false;
  }
  char* end = nullptr;
  *out = std::strtof(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
}

// The statements of the text: comments dropped, blank lines skipped.
std::vector<std::string_view> statements(std::string_view text) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    const size_t comment = std::min(line.find(';'), line.find("//"));
    line = trim(line.substr(0, comment));
    if (!line.empty()) out.push_back(line);
    at = end + 1;
  }
  return out;
}

}  // namespace

bool gfx_vs_assemble(const char* text, size_t length, uint32_t flags, std::vector<uint32_t>* tokens) {
  tokens->clear();
  if (text == nullptr) return false;
  const std::vector<std::string_view> lines = statements(std::string_view(text, strnlen(text, length)));
  if (lines.empty()) return false;
  const std::string version = lower(lines[0]);
  std::vector<uint32_t> out;
  if (version == "vs.1.0" || version == "vs_1_0") {
    out.push_back(GFX_VS_VERSION_1_0);
  } else if (version == "vs.1.1" || version == "vs_1_1") {
    out.push_back(GFX_VS_VERSION_1_1);
  } else {
    return false;
  }
  const bool validate = (flags & GFX_VS_ASSEMBLE_SKIP_VALIDATION) == 0;
  uint32_t slots = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string line = lower(lines[i]);
    const size_t blank = line.find_first_of(" \t");
    const std::string_view op = std::string_view(line).substr(0, blank);
    const MNEMONIC* mnemonic = nullptr;
    for (const MNEMONIC& m : MNEMONICS) {
      if (op == m.name) mnemonic = &m;
    }
    if (mnemonic == nullptr) return false;
    std::vector<std::string_view> operands;
    if (blank != std::string::npos) {
      std::string_view rest = trim(std::string_view(line).substr(blank));
      while (!rest.empty()) {
        const size_t comma = rest.find(',');
        operands.push_back(trim(rest.substr(0, comma)));
        if (operands.back().empty()) return false;
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
        if (trim(rest).empty()) return false;
      }
    }
    GFX_VS_OPERAND d{};
    if (mnemonic->opcode == GFX_VSO_DEF) {
      if (operands.size() != 5 || !destination(operands[0], &d) || d.type != GFX_VSR_CONST || d.mask != 15) return false;
      out.push_back(GFX_VSO_DEF);
      out.push_back(destination_token(d));
      for (size_t k = 1; k < 5; ++k) {
        float value = 0;
        if (!float_value(operands[k], &value)) return false;
        uint32_t word = 0;
        std::memcpy(&word, &value, 4);
        out.push_back(word);
      }
      continue;
    }
    const int sources = gfx_vs_source_count(mnemonic->opcode);
    if (operands.size() != static_cast<size_t>(sources + (sources > 0 ? 1 : 0))) return false;
    out.push_back(mnemonic->opcode);
    slots += mnemonic->slots;
    if (sources == 0) continue;
    if (!destination(operands[0], &d)) return false;
    // oFog and oPts are single values: a bare name writes x.
    if (d.type == GFX_VSR_RASTER && d.number > 0 && operands[0].find('.') == std::string_view::npos) d.mask = 1;
    if (d.type == GFX_VSR_ADDRESS && operands[0].find('.') == std::string_view::npos) d.mask = 1;
    out.push_back(destination_token(d));
    int constant = -1;
    int input = -1;
    for (int k = 0; k < sources; ++k) {
      GFX_VS_OPERAND s{};
      if (!source(operands[1 + k], &s)) return false;
      out.push_back(source_token(s));
      // The device reads one constant and one input register per instruction.
      const int id = s.relative ? -2 : s.number;
      int* seen = s.type == GFX_VSR_CONST ? &constant : (s.type == GFX_VSR_INPUT ? &input : nullptr);
      if (validate && seen != nullptr) {
        if (*seen != -1 && *seen != id) return false;
        *seen = id;
      }
    }
  }
  if (validate && slots > GFX_VS_MAX_SLOTS) return false;
  out.push_back(GFX_VS_END);
  // The reader checks register kinds and ranges for both paths.
  GFX_VS_PROGRAM program;
  if (!gfx_vs_parse(out.data(), out.size(), &program)) return false;
  *tokens = std::move(out);
  return true;
}
