#pragma once

#include "FilePath.h"

#include <QByteArrayView>
#include <QList>
#include <optional>
#include <stop_token>

// The entries at the top level of one folder, read with opendir/fstatat.
namespace FolderListing {

// The folders whose name ends with `suffix` (case-sensitive) at the top level
// of `folder`, hidden ones and symbolic links left out, in listing order;
// none when the folder cannot be read. The stop token is looked at before
// every entry: absent when a stop was requested.
std::optional<QList<FilePath>> foldersNamed(const FilePath& folder, QByteArrayView suffix, std::stop_token stop);

// Every name at the top level of `folder` but "." and ".."; none when the
// folder cannot be read.
QList<QByteArray> names(const FilePath& folder);

}
