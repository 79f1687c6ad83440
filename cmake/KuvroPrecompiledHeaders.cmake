# Precompiled headers: the Qt and standard-library headers nearly every
# source of a library includes, parsed once per library instead of once per
# source. Most of a compile of a widget source of a library is spent reading
# QtWidgets: with them it takes a quarter to a half of the time. The test
# programs go without: their sources spend their time generating code, and
# loading a header of Qt, GoogleTest and GoogleMock (over 200 MB) made a
# widget test source slower to compile, not faster.
#
# kuvro_precompile(<target> <core|gui|widgets>) gives <target> the headers
# of its Qt level.
option(KUVRO_PRECOMPILE_HEADERS "Precompile the Qt headers of every library" ON)

set(KUVRO_PCH_CORE
    <algorithm> <cmath> <functional> <memory> <optional> <string> <utility> <variant> <vector>
    <QByteArray> <QDateTime> <QHash> <QList> <QObject> <QPointer> <QSet> <QString>
    <QStringList> <QUuid>)
set(KUVRO_PCH_GUI ${KUVRO_PCH_CORE}
    <QColor> <QFont> <QFontMetrics> <QGuiApplication> <QImage> <QPainter> <QPixmap>)
set(KUVRO_PCH_WIDGETS ${KUVRO_PCH_GUI}
    <QAccessible> <QApplication> <QHBoxLayout> <QLabel> <QPushButton> <QScrollArea>
    <QVBoxLayout> <QWidget>)

function(kuvro_precompile target level)
  if(NOT KUVRO_PRECOMPILE_HEADERS)
    return()
  endif()
  string(TOUPPER "${level}" level)
  set(headers ${KUVRO_PCH_${level}})
  if(NOT headers)
    message(FATAL_ERROR "kuvro_precompile: unknown level ${level} (core, gui or widgets)")
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
