// KXTournamentSocket: one request of the online tournament, posted to the
// tournament server on a thread of its own so that frames go on.  Made per
// request with the form body; the thread connects, posts, reads the answer,
// classifies it and leaves a result code and text in the object, which the
// game script polls on the main thread (TakeOutcome) and hands to the owner
// while one is set.
//
// Every step is bounded (the host lookup, the connect, and the whole
// exchange by a deadline), so the thread always ends and the destructor's
// wait for it is short.  Host, port and time-outs are the "tournament"
// section of the distributor settings.  The request and the answer carry
// players' names and places: the log gives their sizes only.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "framework/core/Thread.h"

class ConfigFile;
class Framework;
class JewelGameTournament;

class KXTournamentSocket : public Thread {
 public:
  static constexpr int kDefaultPort = 80;
  // Bytes of a whole request: room for the done request of the longest game
  // a record holds (4,000 moves, some 440 KB), not for anything beyond.
  static constexpr size_t kRequestLimit = 1 << 20;
  static constexpr size_t kReplyLimit = 25120;     // bytes of the answer that are read

  // Result codes.
  static constexpr int kNotFinished = -1;
  static constexpr int kGood = 0;
  static constexpr int kNoSocket = 1;
  static constexpr int kNoDns = 2;
  static constexpr int kNoDomain = 3;
  static constexpr int kNoConnect = 4;
  static constexpr int kNoReceive = 5;
  static constexpr int kServerError = 6;      // CheckReply: an error key of the server
  static constexpr int kUnexpectedStatus = 9;  // CheckReply: no "200 OK"
  static constexpr int kUnexpectedData = 10;

  struct Settings {
    std::string host;  // empty: no tournament server
    int port = kDefaultPort;
    int resolveTimeoutMs = 3000;
    int connectTimeoutMs = 3000;
    int replyTimeoutMs = 10000;  // sending the request and reading the whole answer
  };
  // The "tournament" section: "host", "port", "resolvetimeout",
  // "connecttimeout", "replytimeout"; values out of range are ignored.
  static Settings ReadSettings(ConfigFile* distributor);

  // Starts the thread at once.  `framework` is the message parent; its
  // distributor settings give host, port and time-outs unless `settings`
  // is given.
  KXTournamentSocket(Framework* framework, JewelGameTournament* owner, const std::wstring& request);
  KXTournamentSocket(Framework* framework, JewelGameTournament* owner, const std::wstring& request,
                     const Settings& settings);
  ~KXTournamentSocket() override;
  KXTournamentSocket(const KXTournamentSocket&) = delete;
  KXTournamentSocket& operator=(const KXTournamentSocket&) = delete;

  int OnExecute() override;

  // Main thread: a late outcome then reaches nobody.
  void DetachOwner() { _owner = nullptr; }
  JewelGameTournament* GetOwner() const { return _owner; }

  // Main thread: true once the exchange ended, with its code and texts;
  // afterwards the outcome stays readable.
  bool TakeOutcome(int& code, std::wstring& text, std::wstring& help);
  bool IsFinished();

  // An answer's class: its code and the result and help texts.
  struct Classified {
    int code = kUnexpectedStatus;
    std::wstring result;
    std::wstring help;
  };
  // Classifies a non-empty answer (headers included, every test a search
  // anywhere in it): a server error key gives 6 with its message, "200 OK"
  // gives 0 with the body's first line (10, "ErrorNoData", when no empty
  // line ends the headers), anything else 9 with the last known status
  // line it holds.
  static Classified Classify(const std::string& answer);
  // The worker's step: Classify into the result and help texts.
  int CheckReply(const std::string& answer);

  // True for a host the request may name: letters, digits, "." and "-".
  static bool IsPlainHost(const std::string& host);

 private:
  void Finish(int code, const std::wstring& text, const std::wstring& help, const wchar_t* logLine);
  int Exchange(std::string& answer);

  std::wstring _helpText = L"uninitialized";
  std::wstring _request;
  Settings _settings;
  std::wstring _resultText = L"uninitialized";
  JewelGameTournament* _owner = nullptr;

  std::mutex _outcomeMutex;  // the outcome the thread leaves for the main thread
  bool _finished = false;
  int _code = kNotFinished;
  std::wstring _outcomeText;
  std::wstring _outcomeHelp;
};
