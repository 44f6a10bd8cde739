#pragma once
// Whole-file replacement for the files the editor keeps in a game folder and for putting the
// game's own files back: the new content goes to a temporary file beside the target, is
// flushed to the disk and then renamed over the target, so the target is always either the
// old file or the complete new one. Failures throw QorError.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qor {

// A temporary file in the target's folder that becomes the target on Commit. Removed again
// when it goes out of scope uncommitted, which leaves the target as it was.
class ReplacementFile {
 public:
  explicit ReplacementFile(const QString& target);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  const QString& Target() const { return m_target; }

  void Write(const QByteArray& bytes);
  // Appends the whole content of source.
  void CopyFrom(const QString& source);
  // Flushes the content to the disk, keeps the target's permissions (or those given by
  // KeepPermissionsOf) and renames the file over the target, then flushes the folder.
  void Commit();
  // The permissions the target gets when it does not exist yet.
  void KeepPermissionsOf(const QString& path);

 private:
  QString m_target;
  QFile m_file;
  QFile::Permissions m_permissions;
  bool m_permissionsSet = false;
  bool m_committed = false;
};

// Copies source over target, replacing it.
void CopyFileReplacing(const QString& source, const QString& target);

// Writes bytes as the whole new content of target.
void WriteFileReplacing(const QString& target, const QByteArray& bytes);

// Deletes the file when it is there; a file that stays is a failure.
void RemoveFileIfPresent(const QString& path);

// Flushes a folder's entries (new, renamed and removed names) to the disk.
void SyncFolder(const QString& folder);

}  // namespace qor
