/*
 * Lets the user walk the folder tree from a list of places and passes each step to the Browse
 * functions, which work on m_state. Handlers follow one pattern: update the lists or m_state, call
 * the core, then let BindState copy m_state to the controls and end the dialog if it is closed.
 * Moves between folders go through ShowFolder, which keeps m_folder, the tree and the selected
 * place in step. The constructor fills the places; the texts and the first folder wait for the
 * first show.
 */
#include "dialogs/frmBrowse.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>

#include "app/GameState.h"
#include "editor/Icons.h"

namespace qor {
namespace {

int Px(int twips) { return RoundHalfEven(twips / kTwipsPerPixelX); }
int PxY(int twips) { return RoundHalfEven(twips / kTwipsPerPixelY); }
QRect Twips(int left, int top, int width, int height) {
  return QRect(Px(left), PxY(top), Px(width), PxY(height));
}

// Folder texts carry no trailing "/", except the root itself.
QString Tidy(const QString& folder) {
  // cleanPath works on the text alone, without touching the disk: "/home/a/../b/" becomes
  // "/home/b".
  QString tidy = QDir::cleanPath(folder);
  while (tidy.size() > 1 && tidy.endsWith(QLatin1Char('/'))) tidy.chop(1);
  return tidy;
}

// True when folder is place or lies below it. The added "/" keeps "/mnt/data" from matching
// "/mnt/database". The root is tested apart, because "/" with another "/" added would match no
// tidy path.
bool Contains(const QString& place, const QString& folder) {
  return place == QStringLiteral("/") || folder == place ||
         folder.startsWith(place + QLatin1Char('/'));
}

// Kernel and runtime file systems hold no games; they would only crowd the list.
bool IsPseudoVolume(const QStorageInfo& volume) {
  static const QList<QByteArray> pseudoTypes = {
      "proc",      "sysfs",    "tmpfs",   "devtmpfs",    "devpts", "cgroup",   "cgroup2",
      "mqueue",    "debugfs",  "tracefs", "securityfs",  "pstore", "bpf",      "autofs",
      "hugetlbfs", "configfs", "fusectl", "binfmt_misc", "nsfs",   "squashfs", "overlay"};
  if (pseudoTypes.contains(volume.fileSystemType())) return true;
  const QString root = volume.rootPath();
  for (const char* system : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot"}) {
    const QString prefix = QString::fromLatin1(system);
    if (root == prefix || root.startsWith(prefix + QLatin1Char('/'))) {
      // Removable disks are often mounted under "/run/media", so they stay in the list although
      // "/run" is excluded: "/run/media/user/disk" gives false here, while "/run/user/1000" gives
      // true.
      return !root.startsWith(QStringLiteral("/run/media/"));
    }
  }
  return false;
}

}  // namespace

frmBrowse::frmBrowse(AppState& app, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_app(app),
      m_drive(new QComboBox(this)),
      m_cmdUp(new QToolButton(this)),
      m_dir(new QTreeWidget(this)),
      m_cmdOK(new QPushButton(this)),
      m_cmdCancel(new QPushButton(this)),
      m_fraResolution(new QGroupBox(this)),
      m_optResLo(new QRadioButton(QStringLiteral("  800 x 600"), m_fraResolution)),
      m_optResHi(new QRadioButton(QStringLiteral("1024 x 768"), m_fraResolution)) {
  setObjectName(QStringLiteral("frmBrowse"));
  setFixedSize(Px(5085), PxY(3900));

  m_drive->setObjectName(QStringLiteral("Drive1"));
  m_drive->setGeometry(Twips(60, 45, 3360, 315));
  m_cmdUp->setObjectName(QStringLiteral("cmdUp"));
  m_cmdUp->setGeometry(Twips(3465, 45, 315, 315));
  m_cmdUp->setIcon(UpArrowIcon());
  m_dir->setObjectName(QStringLiteral("Dir1"));
  m_dir->setGeometry(Twips(60, 360, 3345, 3465));
  m_dir->setHeaderHidden(true);
  m_dir->setRootIsDecorated(false);
  m_dir->setItemsExpandable(false);
  m_dir->setIndentation(10);
  // The path above the folder is always shown open; branch arrows would promise otherwise.
  m_dir->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; border-image: none; }"));
  m_dir->setUniformRowHeights(true);
  m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
  m_cmdOK->setGeometry(Twips(3840, 30, 1185, 375));
  m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  m_cmdCancel->setGeometry(Twips(3840, 435, 1185, 375));
  m_fraResolution->setObjectName(QStringLiteral("fraResolution"));
  m_fraResolution->setGeometry(Twips(3570, 1080, 1470, 1080));
  m_optResLo->setObjectName(QStringLiteral("optResLo"));
  m_optResLo->setGeometry(Twips(105, 270, 1320, 285));
  m_optResHi->setObjectName(QStringLiteral("optResHi"));
  m_optResHi->setGeometry(Twips(105, 630, 1305, 285));
  // The state decides the checks, and it may leave both clear; the pair is kept exclusive
  // by hand.
  for (QRadioButton* option : {m_optResLo, m_optResHi}) option->setAutoExclusive(false);
  // With auto-exclusion off, clicking a checked button would clear it. Setting the check again
  // here means a click always leaves this option chosen and the other clear.
  connect(m_optResLo, &QRadioButton::clicked, this, [this] {
    m_optResLo->setChecked(true);
    m_optResHi->setChecked(false);
  });
  connect(m_optResHi, &QRadioButton::clicked, this, [this] {
    m_optResHi->setChecked(true);
    m_optResLo->setChecked(false);
  });

  // activated is emitted for the user's choice only, so the setCurrentIndex calls in this class do
  // not come back into PlaceChosen.
  connect(m_drive, &QComboBox::activated, this, &frmBrowse::PlaceChosen);
  connect(m_cmdUp, &QToolButton::clicked, this, &frmBrowse::Up);
  connect(m_dir, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    // The path is copied out first, because ShowFolder clears the tree and deletes item with it.
    // Activating the folder already shown does nothing.
    const QString folder = item->data(0, Qt::UserRole).toString();
    if (folder != m_folder) ShowFolder(folder);
  });
  connect(m_cmdOK, &QPushButton::clicked, this, &frmBrowse::Ok);
  connect(m_cmdCancel, &QPushButton::clicked, this, &frmBrowse::reject);

  BrowseLoad(m_state);
  if (owner) move(owner->frameGeometry().topLeft() + QPoint(Px(150), PxY(150)));
  // Stays hidden until BindState shows it according to m_state.
  m_fraResolution->hide();
  FillPlaces();
}

QStringList frmBrowse::Places() const {
  QStringList places;
  for (int i = 0; i < m_drive->count(); ++i) places << m_drive->itemData(i).toString();
  return places;
}

void frmBrowse::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show runs Activate; showing the dialog again keeps the folder and the state
  // reached so far.
  if (!m_activated) {
    m_activated = true;
    Activate();
  }
}

void frmBrowse::Activate() {
  const LanguageTable& language = m_app.Language;
  setWindowTitle(QStringLiteral("Qor Style Editor - ") + language[77]);
  m_drive->setToolTip(language[81]);
  m_cmdUp->setToolTip(language[80]);
  m_dir->setToolTip(language[79]);
  m_cmdOK->setText(language[4]);
  m_cmdCancel->setText(language[5]);
  m_fraResolution->setTitle(language[78]);

  // The core names the folder to start in, and an empty answer makes ShowFolder fall back to the
  // home folder. The places are already filled by then, which SelectPlaceOf relies on.
  const QString folder = BrowseActivate(m_app, m_state);
  BindState();
  ShowFolder(folder);
}

// Home and the root come first, followed by the mounted volumes in path order. The item data holds
// the bare path, which the other methods use; the visible text may carry the volume's name as
// well, as in "/mnt/data  [Games]".
void frmBrowse::FillPlaces() {
  const QSignalBlocker block(m_drive);
  m_drive->clear();
  const QString home = Tidy(QDir::homePath());
  m_drive->addItem(style()->standardIcon(QStyle::SP_DirHomeIcon), home, home);
  m_drive->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), QStringLiteral("/"),
                   QStringLiteral("/"));
  QStringList seen = {home, QStringLiteral("/")};
  QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
  std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
    return a.rootPath() < b.rootPath();
  });
  for (const QStorageInfo& volume : volumes) {
    const QString root = Tidy(volume.rootPath());
    // seen starts with home and the root, so a volume mounted at either is not listed twice, nor
    // is a path that is mounted more than once.
    if (!volume.isValid() || !volume.isReady() || seen.contains(root) || IsPseudoVolume(volume)) {
      continue;
    }
    seen << root;
    const QString name = volume.name();
    m_drive->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon),
                     name.isEmpty() ? root : QStringLiteral("%1  [%2]").arg(root, name), root);
  }
}

// Picks the longest place that contains folder. For "/mnt/data/games" both "/" (length 1) and
// "/mnt/data" (length 9) match, and the second wins. Of equal lengths the earlier entry stays. If
// nothing matches, -1 clears the selection.
void frmBrowse::SelectPlaceOf(const QString& folder) {
  int best = -1;
  int bestLength = -1;
  for (int i = 0; i < m_drive->count(); ++i) {
    const QString place = m_drive->itemData(i).toString();
    if (Contains(place, folder) && place.size() > bestLength) {
      best = i;
      bestLength = static_cast<int>(place.size());
    }
  }
  const QSignalBlocker block(m_drive);
  m_drive->setCurrentIndex(best);
}

// Rebuilds the tree as one open chain from the root down to m_folder, with its subfolders below.
// For "/home/games" the chain is "/", "home" and "games", holding the paths "/", "/home" and
// "/home/games". For the root itself the split yields no parts, and the root item is the current
// one.
void frmBrowse::FillFolders() {
  m_dir->clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

  auto* item = new QTreeWidgetItem(m_dir, {QStringLiteral("/")});
  item->setIcon(0, open);
  item->setData(0, Qt::UserRole, QStringLiteral("/"));
  QString path;
  for (const QString& part : m_folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    path += QLatin1Char('/') + part;
    item = new QTreeWidgetItem(item, {part});
    item->setIcon(0, open);
    item->setData(0, Qt::UserRole, path);
  }
  QTreeWidgetItem* current = item;

  const QDir folder(m_folder);
  const QFileInfoList children =
      folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& child : children) {
    auto* childItem = new QTreeWidgetItem(current, {child.fileName()});
    childItem->setIcon(0, closed);
    childItem->setData(0, Qt::UserRole, Tidy(child.absoluteFilePath()));
  }
  // Comes after the items are added, since expandAll affects only those already in the tree.
  m_dir->expandAll();
  m_dir->setCurrentItem(current);
  m_dir->scrollToItem(current, QAbstractItemView::PositionAtTop);
}

void frmBrowse::ShowFolder(const QString& folder) {
  QString shown = Tidy(folder.isEmpty() ? QDir::homePath() : folder);
  // A stored folder may be gone; the nearest folder above it that still exists is shown.
  while (shown != QStringLiteral("/") && !QFileInfo(shown).isDir()) {
    // One level up per pass: if only "/a" is left of "/a/b/c", the steps are "/a/b" and then "/a".
    shown = Tidy(QFileInfo(shown).path());
  }
  m_folder = shown;
  FillFolders();
  SelectPlaceOf(m_folder);
  // The core is told the folder actually shown, which may differ from the one asked for. BindState
  // follows so that any change to m_state reaches the controls, closing included.
  BrowseFolderChanged(m_app, m_state, m_folder);
  BindState();
}

void frmBrowse::PlaceChosen(int index) {
  // Shows the place only if it is a readable folder, and reports whether it did.
  auto tryPlace = [this](int i) {
    const QString place = m_drive->itemData(i).toString();
    const QFileInfo info(place);
    if (!info.isDir() || !info.isReadable()) return false;
    ShowFolder(place);
    return true;
  };
  // If the chosen place cannot be opened, the next one in the list gets a single try. The last
  // entry has no next one, so the folder then stays as it was.
  if (!tryPlace(index) && index + 1 < m_drive->count()) {
    {
      const QSignalBlocker block(m_drive);
      m_drive->setCurrentIndex(index + 1);
    }
    tryPlace(index + 1);
  }
  // Whatever was tried, the list ends on the place of the folder really shown. When both tries
  // fail, this puts the old selection back.
  SelectPlaceOf(m_folder);
}

void frmBrowse::Up() {
  // The root has no parent, so Up moves to the previous entry in the place list instead. With "/"
  // at index 1 that is index 0, the home folder.
  if (m_folder == QStringLiteral("/")) {
    const int index = m_drive->currentIndex();
    if (index > 0) {
      m_drive->setCurrentIndex(index - 1);
      // Called by hand, because setCurrentIndex does not emit activated.
      PlaceChosen(index - 1);
    }
  } else {
    ShowFolder(QFileInfo(m_folder).path());
  }
  // Done last, so it overrides any focus that BindState has just set.
  m_cmdOK->setFocus();
}

void frmBrowse::Ok() {
  // The checks are read into m_state before the core decides. BindState writes them back from
  // there, so without this the user's choice would be lost.
  m_state.ResLoChecked = m_optResLo->isChecked();
  m_state.ResHiChecked = m_optResHi->isChecked();
  BrowseOk(m_app, m_state, m_folder);
  BindState();
}

void frmBrowse::reject() {
  // Once the state is closed the core is not told again. QDialog::reject is not called, so the
  // dialog ends only when BindState finds Closed set.
  if (!m_state.Closed) BrowseCancel(m_app, m_state);
  BindState();
}

void frmBrowse::BindState() {
  m_fraResolution->setVisible(m_state.ResolutionVisible);
  m_fraResolution->setEnabled(m_state.ResolutionEnabled);
  for (QRadioButton* option : {m_optResLo, m_optResHi}) {
    option->setVisible(m_state.ResolutionVisible);
    option->setEnabled(m_state.ResolutionEnabled);
  }
  // setChecked does not emit clicked, so the handlers from the constructor stay out of this and
  // both options can be left clear.
  m_optResLo->setChecked(m_state.ResLoChecked);
  m_optResHi->setChecked(m_state.ResHiChecked);

  switch (m_state.FocusTarget) {
    case BrowseState::Focus::Ok:
      m_cmdOK->setFocus();
      break;
    case BrowseState::Focus::Cancel:
      m_cmdCancel->setFocus();
      break;
    case BrowseState::Focus::ResLo:
      m_optResLo->setFocus();
      break;
    case BrowseState::Focus::ResHi:
      m_optResHi->setFocus();
      break;
    case BrowseState::Focus::None:
      break;
  }

  if (m_state.Closed) {
    // The result depends on whether a game folder is set, not on the button used: a cancelled
    // dialog still returns Accepted when GameFolder is not empty.
    QDialog::done(m_app.Game.GameFolder.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
  }
}

}  // namespace qor
