#pragma once

#include "screens/common/DesktopActions.h"

#include <QList>

// Desktop actions for widget tests: every call is recorded instead of reaching
// the desktop. Keep the recorder alive while the actions are in use.
//
// Usage: DesktopActionsRecorder desktop; row->setActions(desktop.actions());
//        ... EXPECT_EQ(desktop.revealed, QList<QList<FilePath>>{{path}});
struct DesktopActionsRecorder {
    QList<FilePath> opened;
    QList<QList<FilePath>> revealed;
    QList<FilePath> copied;
    int trashOpened = 0;

    DesktopActions actions()
    {
        DesktopActions result;
        result.open = [this](const FilePath& path) { opened << path; };
        result.reveal = [this](const QList<FilePath>& paths) { revealed << paths; };
        result.copyPath = [this](const FilePath& path) { copied << path; };
        result.openTrash = [this] { ++trashOpened; };
        return result;
    }
};
