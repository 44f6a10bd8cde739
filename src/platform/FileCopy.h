#pragma once
// Whole-file replacement for the files the editor keeps in a game folder and for putting the
// game's own files back. QSaveFile does the temporary file, the flush and the rename, so the
// target is always either the old file or the complete new one; this adds what it leaves
// out: a checked flush, the folder flushed after the rename, the permissions of a target that
// does not exist yet, and failures thrown as QorError.

#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>
#include <optional>

namespace qor {

// New content for one target, staged beside it until Commit. Dropped uncommitted it leaves
// the target as it was. An existing target keeps its permissions.
class ReplacementFile {
 public:
  explicit ReplacementFile(const QString& target);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  const QString& Target() const { return m_target; }

  void Write(const QByteArray& bytes);
  // Appends the whole content of source; a new target takes the source's permissions unless
  // KeepPermissionsOf named others.
  void CopyFrom(const QString& source);
  // Flushes the content to the disk, so that what is left for Commit is the rename. Files
  // replaced together are all prepared before any is committed.
  void Prepare();
  // Prepares when that was not done, puts the content in place of the target and flushes the
  // folder.
  void Commit();
  // Whether the content has taken the target's place, even when flushing the folder then
  // failed.
  bool Committed() const { return m_committed; }
  // The permissions the target gets when it does not exist yet.
  void KeepPermissionsOf(const QString& path);

 private:
  QString m_target;
  QSaveFile m_file;
  bool m_targetExisted = false;
  bool m_prepared = false;
  bool m_committed = false;
  std::optional<QFileDevice::Permissions> m_permissions;
};

// The folder a path names a file in, with its trailing "/".
QString FolderOf(const QString& path);

// Whether the existing file or folder may be written: the user may write it and no test
// refusal (platform/FileFaults.h) turns it down.
bool CanWrite(const QString& path);

// Copies source over target, replacing it.
void CopyFileReplacing(const QString& source, const QString& target);

// Writes the content of source into target in place, from its first byte, and flushes it to
// the disk; both must have the same size. Needs no room on the disk beyond the target's own.
void CopyFileInPlace(const QString& source, const QString& target);

// Writes bytes as the whole new content of target.
void WriteFileReplacing(const QString& target, const QByteArray& bytes);

// Deletes the file when it is there; a file that stays is a failure.
void RemoveFileIfPresent(const QString& path);

// Flushes a folder's entries (new, renamed and removed names) to the disk.
void SyncFolder(const QString& folder);

// Gives a file or folder a new name in the same file system; an existing target stays.
void RenamePath(const QString& from, const QString& to);

// Deletes a folder with everything in it, when it is there.
void RemoveFolderTree(const QString& folder);

}  // namespace qor
