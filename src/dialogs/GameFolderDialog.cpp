#include "dialogs/GameFolderDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/WinePrefixes.h"
#include "dialogs/DialogTitle.h"
#include "platform/Twips.h"

namespace qor {
namespace {

// The dialog's old fixed size is now its smallest; larger fonts or longer texts grow it.
QSize SmallestSize() { return QSize(PixelsX(5085), PixelsY(3900)); }

// Folder texts carry no trailing "/", except the root itself.
QString Tidy(const QString& folder) {
  QString tidy = QDir::cleanPath(folder);
  while (tidy.size() > 1 && tidy.endsWith(QLatin1Char('/'))) tidy.chop(1);
  return tidy;
}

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
      return !root.startsWith(QStringLiteral("/run/media/"));
    }
  }
  return false;
}

}  // namespace

GameFolderDialog::GameFolderDialog(AppState& app, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_app(app),
      m_placeCombo(new QComboBox(this)),
      m_upButton(new QToolButton(this)),
      m_pathEdit(new QLineEdit(this)),
      m_folderTree(new QTreeWidget(this)),
      m_refusalLabel(new QLabel(this)),
      m_okButton(new QPushButton(this)),
      m_cancelButton(new QPushButton(this)),
      m_resolutionGroup(new QGroupBox(this)),
      m_lowResOption(new QRadioButton(QStringLiteral("  800 x 600"), m_resolutionGroup)),
      m_highResOption(new QRadioButton(QStringLiteral("1024 x 768"), m_resolutionGroup)) {
  setObjectName(QStringLiteral("GameFolderDialog"));
  m_placeCombo->setObjectName(QStringLiteral("placeCombo"));
  // A long volume name must not widen the dialog; the open list shows it whole.
  m_placeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_placeCombo->setMinimumContentsLength(8);
  m_upButton->setObjectName(QStringLiteral("upButton"));
  m_upButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
  m_pathEdit->setObjectName(QStringLiteral("pathEdit"));
  // Enter in the field goes to the path, and in the list walks into the row; the filter
  // keeps it from pressing OK as well.
  m_pathEdit->installEventFilter(this);
  m_folderTree->setObjectName(QStringLiteral("folderTree"));
  m_folderTree->setHeaderHidden(true);
  m_folderTree->setRootIsDecorated(false);
  m_folderTree->setItemsExpandable(false);
  m_folderTree->setIndentation(10);
  // The path above the folder is always shown open; branch arrows would promise otherwise.
  m_folderTree->setStyleSheet(
      QStringLiteral("QTreeView::branch { image: none; border-image: none; }"));
  m_folderTree->setUniformRowHeights(true);
  m_folderTree->installEventFilter(this);
  m_refusalLabel->setObjectName(QStringLiteral("refusalLabel"));
  m_refusalLabel->setWordWrap(true);
  m_refusalLabel->hide();
  m_okButton->setObjectName(QStringLiteral("okButton"));
  // Enter presses OK unless another button has the focus. Without a set default, Cancel,
  // which takes the focus when a folder is refused, stayed the default once the focus moved
  // on to a resolution option.
  m_okButton->setDefault(true);
  m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
  m_resolutionGroup->setObjectName(QStringLiteral("resolutionGroup"));
  m_lowResOption->setObjectName(QStringLiteral("lowResOption"));
  m_highResOption->setObjectName(QStringLiteral("highResOption"));
  // The state decides the checks, and it may leave both clear; the pair is kept exclusive
  // by hand.
  for (QRadioButton* option : {m_lowResOption, m_highResOption}) option->setAutoExclusive(false);
  connect(m_lowResOption, &QRadioButton::clicked, this, [this] {
    m_lowResOption->setChecked(true);
    m_highResOption->setChecked(false);
  });
  connect(m_highResOption, &QRadioButton::clicked, this, [this] {
    m_highResOption->setChecked(true);
    m_lowResOption->setChecked(false);
  });
  LayOut();

  connect(m_placeCombo, &QComboBox::activated, this, &GameFolderDialog::PlaceChosen);
  connect(m_upButton, &QToolButton::clicked, this, &GameFolderDialog::MoveUp);
  connect(m_folderTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item) FolderPicked(item->data(0, Qt::UserRole).toString());
  });
  connect(m_folderTree, &QTreeWidget::itemActivated, this, &GameFolderDialog::WalkInto);
  connect(m_okButton, &QPushButton::clicked, this, &GameFolderDialog::Confirm);
  connect(m_cancelButton, &QPushButton::clicked, this, &GameFolderDialog::reject);

  ResetFolderChoice(m_choice);
  if (owner) move(owner->frameGeometry().topLeft() + QPoint(PixelsX(150), PixelsY(150)));
  m_resolutionGroup->hide();
  FillPlaces();
}

void GameFolderDialog::LayOut() {
  // Showing or hiding the resolution group must not shift the other controls.
  for (QWidget* widget : QWidgetList{m_resolutionGroup, m_lowResOption, m_highResOption}) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
  }
  // The up button is as tall as the place list beside it.
  m_upButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

  auto* placeRow = new QHBoxLayout;
  placeRow->setSpacing(3);
  placeRow->addWidget(m_placeCombo, 1);
  placeRow->addWidget(m_upButton);

  auto* folderColumn = new QVBoxLayout;
  folderColumn->setSpacing(3);
  folderColumn->addLayout(placeRow);
  folderColumn->addWidget(m_pathEdit);
  folderColumn->addWidget(m_folderTree, 1);
  folderColumn->addWidget(m_refusalLabel);

  auto* options = new QVBoxLayout(m_resolutionGroup);
  options->addWidget(m_lowResOption);
  options->addWidget(m_highResOption);

  auto* buttonColumn = new QVBoxLayout;
  buttonColumn->setSpacing(3);
  buttonColumn->addWidget(m_okButton);
  buttonColumn->addWidget(m_cancelButton);
  buttonColumn->addSpacing(16);
  buttonColumn->addWidget(m_resolutionGroup);
  buttonColumn->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 3, 4, 4);
  layout->setSpacing(8);
  layout->addLayout(folderColumn, 1);
  layout->addLayout(buttonColumn);
  resize(SmallestSize());
}

QStringList GameFolderDialog::Places() const {
  QStringList places;
  for (int i = 0; i < m_placeCombo->count(); ++i) places << m_placeCombo->itemData(i).toString();
  return places;
}

void GameFolderDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!m_activated) {
    m_activated = true;
    Activate();
  }
}

void GameFolderDialog::Activate() {
  const LanguageTable& language = m_app.Language;
  setWindowTitle(QStringLiteral("Qor Style Editor - ") + language[TextId::SelectGameFolderTitle]);
  m_placeCombo->setToolTip(language[TextId::SelectDriveTip]);
  m_upButton->setToolTip(language[TextId::MoveUpTip]);
  m_folderTree->setToolTip(language[TextId::SelectFolderTip]);
  m_pathEdit->setToolTip(language[TextId::SelectFolderTip]);
  m_okButton->setText(language[TextId::OkButton]);
  m_cancelButton->setText(language[TextId::CancelButton]);
  m_resolutionGroup->setTitle(language[TextId::ResolutionLabel]);
  // Only now do the texts give the controls their sizes; activating the layout first
  // refreshes the sizes its inner columns remember.
  layout()->activate();
  setMinimumSize(
      WithRoomForTitle(layout()->totalMinimumSize().expandedTo(SmallestSize()), windowTitle()));

  const QString folder = BeginFolderChoice(m_app, m_choice);
  BindChoice();
  ShowFolder(folder);
}

void GameFolderDialog::FillPlaces() {
  const QSignalBlocker block(m_placeCombo);
  m_placeCombo->clear();
  const QString home = Tidy(QDir::homePath());
  m_placeCombo->addItem(style()->standardIcon(QStyle::SP_DirHomeIcon), home, home);
  m_placeCombo->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), QStringLiteral("/"),
                        QStringLiteral("/"));
  QStringList seen = {home, QStringLiteral("/")};
  // Windows games on Linux sit in Wine prefixes, deep below hidden folders; each prefix's
  // drive is offered as a place of its own, named as Windows names a drive.
  for (const WinePrefix& prefix : FindWinePrefixes(home)) {
    if (seen.contains(prefix.DriveC)) continue;
    seen << prefix.DriveC;
    m_placeCombo->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon),
                          QStringLiteral("%1 (C:)").arg(prefix.Name), prefix.DriveC);
    m_placeCombo->setItemData(m_placeCombo->count() - 1, prefix.DriveC, Qt::ToolTipRole);
  }
  QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
  std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
    return a.rootPath() < b.rootPath();
  });
  for (const QStorageInfo& volume : volumes) {
    const QString root = Tidy(volume.rootPath());
    if (!volume.isValid() || !volume.isReady() || seen.contains(root) || IsPseudoVolume(volume)) {
      continue;
    }
    seen << root;
    const QString name = volume.name();
    m_placeCombo->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon),
                          name.isEmpty() ? root : QStringLiteral("%1  [%2]").arg(root, name), root);
  }
}

void GameFolderDialog::SelectPlaceOf(const QString& folder) {
  int best = -1;
  int bestLength = -1;
  for (int i = 0; i < m_placeCombo->count(); ++i) {
    const QString place = m_placeCombo->itemData(i).toString();
    if (Contains(place, folder) && place.size() > bestLength) {
      best = i;
      bestLength = static_cast<int>(place.size());
    }
  }
  const QSignalBlocker block(m_placeCombo);
  m_placeCombo->setCurrentIndex(best);
}

void GameFolderDialog::FillFolders() {
  // Refilling is no pick of a row; ShowFolder reports the folder itself.
  const QSignalBlocker block(m_folderTree);
  m_folderTree->clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

  auto* item = new QTreeWidgetItem(m_folderTree, {QStringLiteral("/")});
  item->setIcon(0, open);
  item->setData(0, Qt::UserRole, QStringLiteral("/"));
  QString path;
  for (const QString& name : m_folder.split(QLatin1Char('/'))) {
    if (name.isEmpty()) continue;
    path += QLatin1Char('/') + name;
    item = new QTreeWidgetItem(item, {name});
    item->setIcon(0, open);
    item->setData(0, Qt::UserRole, path);
  }
  QTreeWidgetItem* current = item;

  const QDir folder(m_folder);
  // Hidden folders are always listed, as Wine's and Steam's prefixes are below them; after
  // the others and dimmed, so the folders a user made still come first.
  QFileInfoList children = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                QDir::Name | QDir::IgnoreCase);
  std::stable_partition(children.begin(), children.end(),
                        [](const QFileInfo& child) { return !child.isHidden(); });
  const QBrush dimmed = palette().brush(QPalette::Disabled, QPalette::Text);
  for (const QFileInfo& child : children) {
    auto* childItem = new QTreeWidgetItem(current, {child.fileName()});
    childItem->setIcon(0, closed);
    if (child.isHidden()) childItem->setForeground(0, dimmed);
    childItem->setData(0, Qt::UserRole, Tidy(child.absoluteFilePath()));
  }
  m_folderTree->expandAll();
  m_folderTree->setCurrentItem(current);
  m_folderTree->scrollToItem(current, QAbstractItemView::PositionAtTop);
}

void GameFolderDialog::ShowFolder(const QString& folder) {
  QString shown = Tidy(folder.isEmpty() ? QDir::homePath() : folder);
  // A stored folder may be gone; the nearest folder above it that still exists is shown.
  while (shown != QStringLiteral("/") && !QFileInfo(shown).isDir()) {
    shown = Tidy(QFileInfo(shown).path());
  }
  m_folder = shown;
  m_chosen = shown;
  m_pathEdit->setText(shown);
  FillFolders();
  SelectPlaceOf(m_folder);
  FolderChoiceMoved(m_app, m_choice, m_folder);
  BindChoice();
}

void GameFolderDialog::PlaceChosen(int index) {
  auto tryPlace = [this](int i) {
    const QString place = m_placeCombo->itemData(i).toString();
    const QFileInfo info(place);
    if (!info.isDir() || !info.isReadable()) return false;
    ShowFolder(place);
    return true;
  };
  if (!tryPlace(index) && index + 1 < m_placeCombo->count()) {
    {
      const QSignalBlocker block(m_placeCombo);
      m_placeCombo->setCurrentIndex(index + 1);
    }
    tryPlace(index + 1);
  }
  SelectPlaceOf(m_folder);
}

void GameFolderDialog::FolderPicked(const QString& folder) {
  if (folder == m_chosen) return;
  m_chosen = folder;
  m_pathEdit->setText(folder);
  FolderChoiceSelected(m_app, m_choice, folder);
  BindChoice();
}

bool GameFolderDialog::GoToTypedPath() {
  const QString folder = FolderChoiceTyped(m_app, m_pathEdit->text(), m_folder);
  if (folder.isEmpty()) {
    m_pathEdit->setFocus();
    return false;
  }
  ShowFolder(folder);
  return true;
}

void GameFolderDialog::WalkInto(QTreeWidgetItem* item) {
  const QString folder = item->data(0, Qt::UserRole).toString();
  if (folder != m_folder) ShowFolder(folder);
}

bool GameFolderDialog::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == m_pathEdit || watched == m_folderTree) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == m_pathEdit) {
        GoToTypedPath();
      } else if (QTreeWidgetItem* item = m_folderTree->currentItem()) {
        WalkInto(item);
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void GameFolderDialog::MoveUp() {
  // The root has nothing above it; the list stays there.
  if (m_folder != QStringLiteral("/")) ShowFolder(QFileInfo(m_folder).path());
  m_okButton->setFocus();
}

void GameFolderDialog::Confirm() {
  // A path typed or pasted without Enter is where the user means to go.
  if (m_pathEdit->isModified() && !GoToTypedPath()) return;
  m_choice.LowResolutionChecked = m_lowResOption->isChecked();
  m_choice.HighResolutionChecked = m_highResOption->isChecked();
  ConfirmFolderChoice(m_app, m_choice, m_chosen);
  BindChoice();
}

void GameFolderDialog::reject() {
  if (!m_choice.Closed) CancelFolderChoice(m_app, m_choice);
  BindChoice();
}

void GameFolderDialog::BindChoice() {
  m_refusalLabel->setText(m_choice.Refusal);
  m_refusalLabel->setVisible(!m_choice.Refusal.isEmpty());
  m_resolutionGroup->setVisible(m_choice.ResolutionVisible);
  m_resolutionGroup->setEnabled(m_choice.ResolutionEnabled);
  for (QRadioButton* option : {m_lowResOption, m_highResOption}) {
    option->setVisible(m_choice.ResolutionVisible);
    option->setEnabled(m_choice.ResolutionEnabled);
  }
  m_lowResOption->setChecked(m_choice.LowResolutionChecked);
  m_highResOption->setChecked(m_choice.HighResolutionChecked);

  switch (m_choice.FocusTarget) {
    case GameFolderChoice::Focus::Ok:
      m_okButton->setFocus();
      break;
    case GameFolderChoice::Focus::Cancel:
      m_cancelButton->setFocus();
      break;
    case GameFolderChoice::Focus::LowResolution:
      m_lowResOption->setFocus();
      break;
    case GameFolderChoice::Focus::HighResolution:
      m_highResOption->setFocus();
      break;
    case GameFolderChoice::Focus::None:
      break;
  }

  if (m_choice.Closed) {
    QDialog::done(m_app.Game.GameFolder.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
  }
}

}  // namespace qor
