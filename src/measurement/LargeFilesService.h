#pragma once

#include "measurement/LargeFilesServiceProtocol.h"
#include "platform/Clock.h"
#include "platform/DirectoryWalker.h"
#include "platform/FileFactsSource.h"
#include "platform/FilePath.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

// Finds every regular file of at least a minimum size below a fixed list of
// folders, largest first, with its size, modification date and kind, and
// counts the folders it could not read. Read-only: it lists folders and reads
// file facts, nothing else. Hidden entries and package contents are not
// visited, symbolic links are not followed, and a walk stays on the file
// system of its folder.
class LargeFilesService : public LargeFilesServiceProtocol {
public:
    // 100 MB, decimal.
    static constexpr qint64 defaultMinimumBytes = 100'000'000;
    // The shortest time between two reports of one folder's finds.
    static constexpr qint64 reportIntervalNanoseconds = 200'000'000;
    // Entries of a folder's walk between two looks at the stop token.
    static constexpr int stopCheckInterval = 500;

    // Where walks and facts come from; the real file system and clocks when unset.
    struct Sources {
        std::shared_ptr<const DirectoryWalker> walker;
        std::shared_ptr<const FileFactsSource> facts;
        const Clock* clock = nullptr;
    };

    // What the walk of one folder found.
    struct LocationScan {
        QList<LargeFile> files; // in the order found
        qsizetype unreadableFolders = 0;
    };
    // Called with a folder's files found so far.
    using FindCallback = std::function<void(const QList<LargeFile>&)>;

    // Without `locations`, the six default folders of the current user's home.
    LargeFilesService(std::optional<QList<FilePath>> locations, qint64 minimumBytes);
    LargeFilesService(std::optional<QList<FilePath>> locations, qint64 minimumBytes, Sources sources);

    const QList<FilePath>& locations() const { return m_locations; }
    qint64 minimumBytes() const { return m_minimumBytes; }

    std::optional<LargeFilesResult> scan(const Progress& progress, std::stop_token stop) const override;

    // Walks one folder; absent when stopped. Reports the first find at once
    // and later finds at most every 200 ms.
    std::optional<LocationScan> scanLocation(const FilePath& folder, const FindCallback& onFind,
                                             std::stop_token stop) const;

    // Downloads, Desktop, Documents, Movies, Pictures and Music in `home`, in
    // that order; none without a home folder.
    static QList<FilePath> defaultLocations(const std::optional<FilePath>& home);

private:
    const Clock& clock() const;

    QList<FilePath> m_locations;
    qint64 m_minimumBytes;
    Sources m_sources;
};
