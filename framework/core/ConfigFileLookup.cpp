// ConfigFile: look-ups with fall-backs, and the expansion of string-table
// references, defines and random ranges inside values.
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/Rand15.h"

namespace {

const wchar_t kDoesNotExist[] = L"DoesNotExist";
const wchar_t kNoDefault[] = L"NoDefault";
const wchar_t kUndefined[] = L"-92573.000000";
// Replacements allowed within one top-level look-up, nested ones included.
constexpr int kExpansionBudget = 256;
// Values never grow past this while expanding.
constexpr size_t kMaxExpandedLength = 16384;
// Characters that one top-level look-up may copy and rewrite in all, its
// defines' look-ups included (each replacement rewrites its whole value):
// the replacements of a full budget in a value near the longest would move
// 16 MB, where a look-up of a settings value, defines and all, moves a few
// kilobytes.
constexpr size_t kMaxExpansionWork = 262144;

// Per-thread state of the look-up in progress.
struct LookupState {
  int depth = 0;
  int budget = kExpansionBudget;
  size_t work = 0;  // characters copied and rewritten so far
  bool reported = false;
};
thread_local LookupState lookup;

class DepthGuard {
 public:
  DepthGuard() {
    if (lookup.depth++ == 0) {
      lookup.budget = kExpansionBudget;
      lookup.work = 0;
      lookup.reported = false;
    }
  }
  ~DepthGuard() { --lookup.depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// _wtoi: leading blanks, an optional sign, digits; clamped to int.
int WToI(const std::wstring& text) {
  long long v = std::wcstoll(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// The buffer of CompositeKey, one a thread, freed by its keeper when the
// thread ends.  Plain pointers stay readable while the thread (or, for the
// main thread, the process) ends: a look-up made after the thread's objects
// went (a game shut down from an exit handler) builds its key in the
// caller's own string instead.
thread_local std::wstring* compositeBuffer = nullptr;
thread_local bool compositeBufferGone = false;

struct CompositeBufferKeeper {
  ~CompositeBufferKeeper() {
    delete compositeBuffer;
    compositeBuffer = nullptr;
    compositeBufferGone = true;
  }
};
thread_local CompositeBufferKeeper compositeBufferKeeper;

// The table's key "section/key", built in a buffer kept for the thread, so a
// look-up allocates nothing for it.  Valid until the thread's next call.
std::wstring& CompositeKey(std::wstring_view section, std::wstring_view key, std::wstring& ownString) {
  std::wstring* into = &ownString;
  if (!compositeBufferGone) {
    if (!compositeBuffer) {
      (void)&compositeBufferKeeper;
      compositeBuffer = new std::wstring;
    }
    into = compositeBuffer;
  }
  into->assign(section).append(1, L'/').append(key);
  return *into;
}

bool IsNameChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}

}  // namespace

MultiType ConfigFile::Find(const std::wstring& section, const std::wstring& key) {
  std::wstring value;
  if (!Lookup(section, key, value)) return MultiType(kDoesNotExist);
  return MultiType(std::move(value));
}

bool ConfigFile::Lookup(const std::wstring& section, const std::wstring& key, std::wstring& out) {
  if (lookup.depth >= kMaxLookupDepth) {
    if (!lookup.reported) {
      lookup.reported = true;
      DebugVar2(0, L"Lookup of %ls/%ls in %ls stopped: the settings refer to each other too deeply",
                section.c_str(), key.c_str(), _fileName.c_str());
    }
    return false;
  }
  DepthGuard guard;
  // Only the finds below read the key text; the nested look-ups that follow
  // them build their own.
  std::wstring own;
  std::wstring& composite = CompositeKey(section, key, own);
  auto it = _keys.find(composite);
  if (this == _stringsCfg || this == _oldStringsCfg) {
    if (it == _keys.end()) {
      if (UsesDebugVar()) DebugVar2(0, L"Looking for Strings %ls, %ls", section.c_str(), key.c_str());
      return false;
    }
    out = it->second;
    return true;
  }
  if (!_runTimeValues.empty()) {
    auto held = _runTimeValues.find(composite);
    if (held != _runTimeValues.end()) {
      out = Expand(held->second);
      return true;
    }
  }
  if (it == _keys.end() && _globalCfg) it = _keys.find(composite.assign(L"globals/").append(key));
  if (it == _keys.end()) {
    if (_parent && _parent != this) return _parent->Lookup(section, key, out);
    if (_globalCfg && _globalCfg != this) return _globalCfg->Lookup(section, key, out);
    return false;
  }
  out = Expand(it->second);
  return true;
}

std::wstring ConfigFile::Expand(const std::wstring& original) {
  std::wstring value = original;
  lookup.work += value.size();  // the copy, and the defines' own copies below
  if (_stringsCfg) {
    size_t eq = value.find(L'=');
    size_t paren = value.find(L'(');
    if (paren != std::wstring::npos && ((eq == std::wstring::npos && paren == 0) || paren == eq + 1)) {
      size_t close = value.find(L')', paren + 1);
      std::wstring id = value.substr(paren + 1, close == std::wstring::npos ? std::wstring::npos : close - paren - 1);
      return _stringsCfg->Value(L"text", id, kNoDefault);
    }
  }
  bool stopped = false;
  auto spend = [&]() {
    if (lookup.budget <= 0 || value.size() > kMaxExpandedLength || lookup.work > kMaxExpansionWork) {
      stopped = true;
      return false;
    }
    --lookup.budget;
    lookup.work += value.size();
    return true;
  };
  if (_globalCfg) {
    for (size_t open; !stopped && (open = value.find(L'<')) != std::wstring::npos;) {
      size_t close = value.find(L'>', open + 1);
      if (close == std::wstring::npos || !spend()) break;
      value.replace(open, close - open + 1, DefinedValue(value.substr(open + 1, close - open - 1)));
    }
    for (size_t open; !stopped && (open = value.find(L'[')) != std::wstring::npos;) {
      size_t close = value.find(L']', open + 1);
      if (close == std::wstring::npos || !spend()) break;
      value.replace(open, close - open + 1, RandomNumber(value.substr(open + 1)));
    }
  } else {
    for (size_t open; !stopped && (open = value.find(L">>")) != std::wstring::npos;) {
      size_t end = open + 2;
      while (end < value.size() && IsNameChar(value[end])) ++end;
      if (!spend()) break;
      value.replace(open, end - open, DefinedValue(value.substr(open + 2, end - open - 2)));
    }
    for (size_t open; !stopped && (open = value.find(L"[[")) != std::wstring::npos;) {
      size_t close = value.find(L"]]", open + 2);
      if (close == std::wstring::npos || !spend()) break;
      value.replace(open, close + 2 - open, RandomNumber(value.substr(open + 2)));
    }
  }
  if (stopped && !lookup.reported) {
    lookup.reported = true;
    DebugVar2(0, L"Expansion of a value in %ls stopped: its defines refer to each other or grow without end",
              _fileName.c_str());
  }
  return value;
}

std::wstring ConfigFile::DefinedValue(const std::wstring& name) {
  std::wstring v = Value(L"Defines", name, -92573.0);
  if (v == kUndefined && UsesDebugVar()) {
    DebugVar2(1, L"Defined Value: %ls was not found in ConfigFile: %ls", name.c_str(), _fileName.c_str());
  }
  return v;
}

std::wstring ConfigFile::RandomNumber(const std::wstring& text) {
  const wchar_t separator = _globalCfg ? L',' : L'/';
  const std::wstring closeMark = _globalCfg ? L"]" : L"]]";
  const std::wstring body = text.substr(0, text.find(closeMark));
  size_t sep = body.find(separator);
  const std::wstring low = sep == std::wstring::npos ? body : body.substr(0, sep);
  const std::wstring high = sep == std::wstring::npos ? low : body.substr(sep + 1);
  // Integer or decimal is decided by the whole rest of the value, not only
  // the bracketed part: a "." anywhere after the opening mark makes it decimal.
  if (text.find(L'.') == std::wstring::npos) {
    long long lo = WToI(low);
    long long hi = WToI(high);
    if (lo > hi) std::swap(lo, hi);
    long long r = Rand15::Next();
    // Written as an integer, exactly (the general number form would round
    // values of seven digits and more).
    return std::to_wstring(lo + r * (hi - lo + 1) / (Rand15::kMax + 1));
  }
  std::string lowText = Debug::WS2S(low);
  std::string highText = Debug::WS2S(high);
  float f = Framework::RandFloat(static_cast<float>(std::atof(lowText.c_str())),
                                 static_cast<float>(std::atof(highText.c_str())));
  return MultiType(static_cast<double>(f)).Text();
}

MultiType ConfigFile::Value(const std::wstring& section, const std::wstring& key, const std::wstring& def) {
  std::wstring value;
  if (Lookup(section, key, value) && value != kDoesNotExist) return MultiType(std::move(value));
  return Missing(section, key, def);
}

MultiType ConfigFile::Missing(const std::wstring& section, const std::wstring& key, std::wstring def) {
  if (def == kNoDefault) {
    if (_fastFailure && _ownFastFailure) {
      DebugSet(__FILE__, __LINE__);
      DebugVar2(-1, L"Missing Value for %ls::[%ls]%ls - Default Used - %ls", _fileName.c_str(), section.c_str(),
                key.c_str(), def.c_str());
    }
    return MultiType(L"0");
  }
  return MultiType(std::move(def));
}

MultiType ConfigFile::Value(const std::wstring& section, const std::wstring& key, const wchar_t* def) {
  // The default becomes a string only when it is needed.
  std::wstring value;
  if (Lookup(section, key, value) && value != kDoesNotExist) return MultiType(std::move(value));
  return Missing(section, key, std::wstring(def ? def : L""));
}

MultiType ConfigFile::Value(const std::wstring& section, const std::wstring& key, double def) {
  // The default is written out only when it is needed.
  std::wstring value;
  if (Lookup(section, key, value) && value != kDoesNotExist) return MultiType(std::move(value));
  wchar_t text[512];
  int n = std::swprintf(text, 512, L"%f", def);
  return Missing(section, key, n > 0 ? std::wstring(text, static_cast<size_t>(n)) : std::wstring(L"0"));
}

bool ConfigFile::ParsePair(const std::wstring& section, const std::wstring& key, const wchar_t* what, int& a,
                           int& b) {
  std::wstring v = Find(section, key).Text();
  if (v == kDoesNotExist) return false;
  size_t comma = v.find(L',');
  if (comma != std::wstring::npos && v.find(L',', comma + 1) == std::wstring::npos) {
    a = WToI(v.substr(0, comma));
    b = WToI(v.substr(comma + 1));
    return true;
  }
  ++_errors;
  if (UsesDebugVar()) {
    std::wstring text = L"INFO: " + _kind + L" " + section + L"/" + key + L" does not represent a " + what;
    DebugVar2(1, L"%ls", text.c_str());
  }
  return false;
}

FrPoint ConfigFile::ValueAsPoint(const std::wstring& section, const std::wstring& key, const FrPoint& def) {
  int x, y;
  return ParsePair(section, key, L"FrPoint", x, y) ? FrPoint(x, y) : def;
}

Dimension ConfigFile::ValueAsDimension(const std::wstring& section, const std::wstring& key, const Dimension& def) {
  int w, h;
  return ParsePair(section, key, L"FrPoint", w, h) ? Dimension(w, h) : def;
}

Color ConfigFile::ValueAsColor(const std::wstring& section, const std::wstring& key, const Color& def) {
  std::wstring v = Find(section, key).Text();
  if (v == kDoesNotExist) return def;
  size_t first = v.find(L',');
  size_t second = first == std::wstring::npos ? std::wstring::npos : v.find(L',', first + 1);
  if (second == std::wstring::npos) {
    ++_errors;
    if (UsesDebugVar()) {
      std::wstring text = L"INFO: " + _kind + L" " + section + L"/" + key + L" does not represent a Color";
      DebugVar2(1, L"%ls", text.c_str());
    }
    return def;
  }
  size_t third = v.find(L',', second + 1);
  int r = WToI(v.substr(0, first));
  int g = WToI(v.substr(first + 1, second - first - 1));
  int b = WToI(v.substr(second + 1, third == std::wstring::npos ? std::wstring::npos : third - second - 1));
  bool valid = r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255;
  return Color(static_cast<unsigned char>(r & 0xFF), static_cast<unsigned char>(g & 0xFF),
               static_cast<unsigned char>(b & 0xFF), valid ? 255 : 0);
}

bool ConfigFile::ValueExists(std::wstring_view section, std::wstring_view key) const {
  std::wstring own;
  return _keys.count(CompositeKey(section, key, own)) != 0;
}

std::vector<std::wstring> ConfigFile::GetKeysInSection(const std::wstring& section) const {
  std::vector<std::wstring> out;
  const std::wstring prefix = section + L"/";
  for (auto it = _keys.lower_bound(prefix); it != _keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it) {
    out.push_back(it->first.substr(prefix.size()));
  }
  return out;
}

std::vector<std::wstring> ConfigFile::GetSectionsThatStartWith(const std::wstring& prefix) const {
  std::vector<std::wstring> out;
  for (auto it = _keys.lower_bound(prefix); it != _keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it) {
    out.push_back(it->first.substr(0, it->first.find(L'/')));
  }
  return out;
}

bool ConfigFile::HasSection(const std::wstring& section) const {
  const std::wstring prefix = section + L"/";
  auto it = _keys.lower_bound(prefix);
  return it != _keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

bool ConfigFile::NoteMissingPlaces(const std::wstring& section, const std::vector<std::wstring>& keys,
                                   const wchar_t* what) {
  for (const std::wstring& noted : _placesNoted)
    if (noted == section) return true;
  _placesNoted.push_back(section);
  if (!HasSection(section)) {
    DebugVar2(-1, L"%ls has no section [%ls]: default places are used for %ls", _fileName.c_str(),
              section.c_str(), what);
    return false;
  }
  std::wstring missing;
  std::wstring value;
  for (const std::wstring& key : keys) {
    if (Lookup(section, key, value) && value != kDoesNotExist) continue;
    if (!missing.empty()) missing += L", ";
    missing += key;
  }
  if (missing.empty()) return true;
  DebugVar2(-1, L"%ls: [%ls] lacks %ls: default places are used for %ls", _fileName.c_str(), section.c_str(),
            missing.c_str(), what);
  return false;
}
