#pragma once
// A rollback journal for an operation that changes files in place: before the first change it
// writes, beside them, the bytes each change will overwrite, the files it will create and the
// files it will remove (with their content), and flushes that to the disk. The changes follow,
// are flushed, and removing the journal commits them. A journal found later belongs to an
// operation that never finished: RecoverJournal puts every file back as it was before it. A
// journal that is damaged or incomplete was never complete before any change was made, so it
// is removed without touching anything. Failures throw QorError.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace qor {

class RollbackJournal {
 public:
  // The journal at journalPath for files below baseFolder, which it names relative to it.
  RollbackJournal(QString journalPath, QString baseFolder);
  RollbackJournal(const RollbackJournal&) = delete;
  RollbackJournal& operator=(const RollbackJournal&) = delete;

  // Plans writing bytes at offset into the existing file at path. Regions of one file must not
  // overlap.
  void Overwrite(const QString& path, std::int64_t offset, QByteArray bytes);
  // Plans creating a file that is not there yet.
  void Create(const QString& path);
  // Plans removing an existing file; its content goes into the journal.
  void Remove(const QString& path);
  // A mark for whoever recovers the journal: the operation also changed something outside
  // the folder (the editor's settings), which recovery must undo.
  void SetOutsideChange(bool changed) { m_outsideChange = changed; }

  bool Empty() const;

  // Reads the bytes to be overwritten and the content of the files to be removed, writes the
  // journal and flushes it and its folder: from here on the operation can be undone.
  void Begin();
  // Writes every planned region in place, each file flushed to the disk.
  void WriteRegions();
  // Removes the files planned for removal.
  void RemoveFiles();
  // Removes the journal and flushes its folder: the operation is done.
  void Commit();

  // The journal's bytes, as Begin writes them; for tests and tools.
  QByteArray ToBytes() const;

 private:
  struct Region {
    std::int64_t offset;
    QByteArray bytes;  // the new bytes until Begin, which keeps the old ones beside them
    QByteArray old;
  };
  QString Relative(const QString& path) const;

  QString m_journalPath;
  QString m_baseFolder;
  std::map<QString, std::vector<Region>> m_overwrites;  // by resolved path
  std::vector<QString> m_created;
  std::map<QString, QByteArray> m_removed;  // content, read by Begin
  std::map<QString, std::int64_t> m_sizes;  // of the overwritten files, read by Begin
  bool m_outsideChange = false;
  bool m_begun = false;
};

// What recovering a folder's journal did.
struct JournalRecovery {
  bool Found = false;          // there was a journal, now removed
  bool RolledBack = false;     // files were put back as before the operation
  bool Damaged = false;        // it was damaged or incomplete and removed untouched
  bool OutsideChange = false;  // the operation had changed something outside the folder
};

// Rolls back the operation the journal at journalPath describes, when there is one, and
// removes it. Every step may be repeated, so a recovery that was itself interrupted is simply
// run again. A journal whose files no longer have the sizes it recorded belongs to another
// state of the folder: it is treated as damaged. Throws when a file cannot be put back; the
// journal then stays for the next try.
JournalRecovery RecoverJournal(const QString& journalPath, const QString& baseFolder);

}  // namespace qor
