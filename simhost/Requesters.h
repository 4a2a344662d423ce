// The host's file requesters ("File Request", "File Request 3") and message boxes ("Info
// Messages 4"), answered from queues that a test or scenario fills, and recorded in the
// transcript with their titles, file types, buffer contents and sizes.
#pragma once

#include "Transcript.h"

#include <lwhost.h>

#include <deque>
#include <functional>
#include <string>

namespace sim {

// How the next file requester is answered.
// How the next colour requester is answered.
struct ColorAnswer {
  bool chosen = false;                // false: cancelled
  float red = 0, green = 0, blue = 0; // the user's colour (not held to 0 .. 1)
};

struct FileAnswer {
  enum Kind { Choose, Cancel, Fail } kind = Cancel;
  std::string path; // Choose: the file the user picks
};

class Requesters {
public:
  explicit Requesters(Transcript &log);

  // An answer for the next requester; without one a requester is cancelled.
  void QueueFile(FileAnswer answer) { m_files.push_back(std::move(answer)); }
  // An answer for the next okCancel or yesNo box (1 ok/yes, 0 cancel/no); without one a box
  // answers 0.
  void QueueMessage(int answer) { m_messages.push_back(answer); }
  size_t PendingFileAnswers() const { return m_files.size(); }
  size_t PendingMessageAnswers() const { return m_messages.size(); }
  size_t PendingColorAnswers() const { return m_colors.size(); }
  // An answer for the next "Color Picker"; without one it is cancelled.
  void QueueColor(ColorAnswer answer) { m_colors.push_back(answer); }
  // Runs once inside the next file requester, colour requester or message box, before it is
  // answered (as a user's action while it is open: a scene clear, say).
  void DuringNext(std::function<void()> action) { m_during = std::move(action); }

  LWFileReqFunc *FileRequestFunction() const;
  LWFileActivateFunc *FileActivateFunction() const;
  LWColorActivateFunc *ColorActivateFunction() const;
  LWMessageFuncs *MessageFuncs() { return &m_messageFuncs; }

  // What the C entry points call.
  int FileRequest(const char *hail, char *name, char *path, char *fullName, int bufLen);
  int FileActivate(int version, LWFileReqLocal *local);
  int ColorActivate(int version, LWColorPickLocal *local);
  void Message(const char *kind, const char *title, const char *text, const char *text2);
  int Question(const char *kind, const char *title, const char *text, const char *text2);

private:
  FileAnswer NextFile();
  void RunDuring();
  // Fills the three buffers from the chosen path; each is cut to bufLen - 1 bytes.
  static void FillBuffers(const std::string &chosen, char *name, char *path, char *fullName,
                          int bufLen);

  Transcript &m_log;
  std::deque<FileAnswer> m_files;
  std::deque<int> m_messages;
  std::deque<ColorAnswer> m_colors;
  std::function<void()> m_during;
  LWMessageFuncs m_messageFuncs{};
};

} // namespace sim
