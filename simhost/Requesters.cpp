/*
 * Plays the user in front of the host's file, colour and message dialogs by taking a queued
 * answer, writing it where the caller reads its result and logging the exchange as one line. The C
 * entry points receive no instance pointer, so they reach the Requesters of the current host
 * through Current(). A file or colour request first describes its arguments, then runs the pending
 * action, takes an answer, fills the results and logs. Describing comes first so that the line
 * shows the buffers and colours as the caller passed them.
 */
#include "Requesters.h"

#include "Host.h"

#include <lwmodule.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace sim {

namespace {

// Looked up anew for every call, so a request goes to the host that is current at that moment,
// whichever Requesters handed out the function pointer. Null without a current host; the entry
// points then return 0 or AFUNC_BADGLOBAL, or do nothing.
Requesters *Current() {
  return Host::Current() ? &Host::Current()->Dialogs() : nullptr;
}

extern "C" int SimFileRequest(const char *hail, char *name, char *path, char *fullName,
                              int bufLen) {
  return Current() ? Current()->FileRequest(hail, name, path, fullName, bufLen) : 0;
}

extern "C" int SimFileActivate(int version, void *local) {
  return Current() ? Current()->FileActivate(version, static_cast<LWFileReqLocal *>(local))
                   : AFUNC_BADGLOBAL;
}

extern "C" int SimColorActivate(int version, void *local) {
  return Current() ? Current()->ColorActivate(version, static_cast<LWColorPickLocal *>(local))
                   : AFUNC_BADGLOBAL;
}

extern "C" void SimInfo(const char *a, const char *b) {
  if (Current())
    Current()->Message("info", nullptr, a, b);
}
extern "C" void SimError(const char *a, const char *b) {
  if (Current())
    Current()->Message("error", nullptr, a, b);
}
extern "C" void SimWarning(const char *a, const char *b) {
  if (Current())
    Current()->Message("warning", nullptr, a, b);
}
extern "C" int SimOkCancel(const char *title, const char *a, const char *b) {
  return Current() ? Current()->Question("okCancel", title, a, b) : 0;
}
extern "C" int SimYesNo(const char *title, const char *a, const char *b) {
  return Current() ? Current()->Question("yesNo", title, a, b) : 0;
}

// Cuts the text to bufLen - 1 bytes to leave room for the closing zero: with bufLen 4, "clip.txt"
// becomes "cli". A null target or a size below 1 is left untouched, as not even the zero would
// fit.
void CopyBounded(char *target, const std::string &text, int bufLen) {
  if (!target || bufLen <= 0)
    return;
  const size_t n = std::min(text.size(), static_cast<size_t>(bufLen - 1));
  std::memcpy(target, text.data(), n);
  target[n] = 0;
}

// The buffer's text, at most bufLen bytes (a buffer without its zero is shown cut there).
std::string BufferText(const char *buffer, int bufLen) {
  if (!buffer)
    return "null";
  // The search stops at bufLen, so a buffer without a zero is not read past its stated size. A
  // size of zero or less reads nothing and shows as empty text, unlike the bare word null for a
  // missing buffer.
  const void *zero = std::memchr(buffer, 0, bufLen > 0 ? static_cast<size_t>(bufLen) : 0);
  const std::string text(buffer, zero ? static_cast<const char *>(zero) - buffer
                                      : static_cast<size_t>(bufLen > 0 ? bufLen : 0));
  return QuoteText(text.c_str());
}

} // namespace

Requesters::Requesters(Transcript &log) : m_log(log) {
  m_messageFuncs.info = SimInfo;
  m_messageFuncs.error = SimError;
  m_messageFuncs.warning = SimWarning;
  m_messageFuncs.okCancel = SimOkCancel;
  m_messageFuncs.yesNo = SimYesNo;
}

LWFileReqFunc *Requesters::FileRequestFunction() const {
  return SimFileRequest;
}
LWFileActivateFunc *Requesters::FileActivateFunction() const {
  return SimFileActivate;
}

LWColorActivateFunc *Requesters::ColorActivateFunction() const {
  return SimColorActivate;
}

FileAnswer Requesters::NextFile() {
  if (m_files.empty())
    return {FileAnswer::Cancel, {}};
  FileAnswer answer = m_files.front();
  m_files.pop_front();
  return answer;
}

void Requesters::RunDuring() {
  // The action is moved out before it runs, so a requester that it opens itself does not run it
  // again, and an action it sets through DuringNext stays for the following dialog.
  if (std::function<void()> action = std::exchange(m_during, {}))
    action();
}

void Requesters::FillBuffers(const std::string &chosen, char *name, char *path, char *fullName,
                             int bufLen) {
  // Splits at the last slash of either kind, which goes into neither part: "scenes/a.lws" gives
  // the name "a.lws" and the path "scenes". Without a slash the whole text is the name and the
  // path buffer becomes empty.
  const size_t slash = chosen.find_last_of("/\\");
  CopyBounded(fullName, chosen, bufLen);
  CopyBounded(name, slash == std::string::npos ? chosen : chosen.substr(slash + 1), bufLen);
  CopyBounded(path, slash == std::string::npos ? std::string() : chosen.substr(0, slash), bufLen);
}

int Requesters::FileRequest(const char *hail, char *name, char *path, char *fullName, int bufLen) {
  std::string line = "file request " + QuoteText(hail) + " name " + BufferText(name, bufLen) +
                     " path " + BufferText(path, bufLen) + " full " + BufferText(fullName, bufLen) +
                     " buffers " + std::to_string(bufLen);
  // Runs before the answer is taken, so an answer that the action queues can still serve this very
  // request.
  RunDuring();
  const FileAnswer answer = NextFile();
  // A Fail answer lands here too and is reported as a cancel, whereas FileActivate tells the two
  // apart. The caller's buffers keep their contents.
  if (answer.kind != FileAnswer::Choose) {
    m_log.Add(line + " -> cancel");
    return 0;
  }
  FillBuffers(answer.path, name, path, fullName, bufLen);
  m_log.Add(line + " -> " + QuoteText(answer.path.c_str()));
  return 1;
}

int Requesters::FileActivate(int version, LWFileReqLocal *local) {
  std::string line = "file request3 " + std::to_string(version);
  // Tested before anything else, so a refused call neither runs the pending action nor uses up an
  // answer, and a null local is not read.
  if (version != LWFILEREQ_VERSION || !local) {
    m_log.Add(line + " -> bad version");
    return AFUNC_BADVERSION;
  }
  line += std::string(local->reqType == FREQ_SAVE ? " save " : " load ") + QuoteText(local->title) +
          " type " + QuoteText(local->fileType) + " path " +
          BufferText(local->path, local->bufLen) + " base " +
          BufferText(local->baseName, local->bufLen) + " full " +
          BufferText(local->fullName, local->bufLen) + " buffers " + std::to_string(local->bufLen);
  RunDuring();
  const FileAnswer answer = NextFile();
  switch (answer.kind) {
  // Fail is reported through the return code and leaves local->result alone. A cancel is a
  // successful call, AFUNC_OK, with result 0, so a caller has to look at both.
  case FileAnswer::Fail:
    m_log.Add(line + " -> failed");
    return AFUNC_BADGLOBAL;
  case FileAnswer::Cancel:
    local->result = 0;
    m_log.Add(line + " -> cancel");
    return AFUNC_OK;
  case FileAnswer::Choose:
    break;
  }
  FillBuffers(answer.path, local->baseName, local->path, local->fullName, local->bufLen);
  local->result = 1;
  m_log.Add(line + " -> " + QuoteText(answer.path.c_str()));
  return AFUNC_OK;
}

namespace {

std::string ColorText(float r, float g, float b) {
  char text[96];
  // %g writes up to six significant digits, so 0.5 reads as "0.5" and 1 as "1"; the logged colour
  // may be rounded while the record gets the full float.
  std::snprintf(text, sizeof text, "%g %g %g", r, g, b);
  return text;
}

} // namespace

int Requesters::ColorActivate(int version, LWColorPickLocal *local) {
  std::string line = "color picker " + std::to_string(version);
  if (version != LWCOLORPICK_VERSION || !local) {
    m_log.Add(line + " -> bad version");
    return AFUNC_BADVERSION;
  }
  line += " " + QuoteText(local->title) + " " + ColorText(local->red, local->green, local->blue);
  RunDuring();
  // Starts out as not chosen, so an empty queue takes the cancel path below, which keeps the
  // caller's colours and sets just the result.
  ColorAnswer answer;
  if (!m_colors.empty()) {
    answer = m_colors.front();
    m_colors.pop_front();
  }
  if (!answer.chosen) {
    local->result = 0;
    m_log.Add(line + " -> cancel");
    return AFUNC_OK;
  }
  local->red = answer.red;
  local->green = answer.green;
  local->blue = answer.blue;
  local->result = 1;
  m_log.Add(line + " -> " + ColorText(answer.red, answer.green, answer.blue));
  return AFUNC_OK;
}

// Takes no queued answer, so these boxes leave the answers for okCancel and yesNo in place. The
// title parameter is ignored; the entry points pass null for it.
void Requesters::Message(const char *kind, const char *, const char *text, const char *text2) {
  RunDuring();
  m_log.Add(std::string("message ") + kind + " " + QuoteText(text) + " " + QuoteText(text2));
}

// The kind selects the logged wording alone: answer 1 reads "ok" for okCancel and "yes" for yesNo.
// The queued number is returned unchanged, and any non-zero one is logged as agreement.
int Requesters::Question(const char *kind, const char *title, const char *text, const char *text2) {
  RunDuring();
  int answer = 0;
  if (!m_messages.empty()) {
    answer = m_messages.front();
    m_messages.pop_front();
  }
  const bool ok = std::string(kind) == "okCancel";
  m_log.Add(std::string("message ") + kind + " " + QuoteText(title) + " " + QuoteText(text) + " " +
            QuoteText(text2) + " -> " + (answer ? (ok ? "ok" : "yes") : (ok ? "cancel" : "no")));
  return answer;
}

} // namespace sim
