#include "ProtectedPaths.h"

#include "platform/StandardFolders.h"

namespace ProtectedPaths {

const QList<FilePath>& systemRoots()
{
    static const QList<FilePath> roots = {
        FilePath("/System"), FilePath("/bin"), FilePath("/sbin"), FilePath("/usr"), FilePath("/private"),
        FilePath("/etc"),    FilePath("/var"), FilePath("/dev"),  FilePath("/opt"), FilePath("/Library"),
    };
    return roots;
}

const QSet<QString>& blockedExtensions()
{
    static const QSet<QString> extensions = [] {
        QSet<QString> set;
        for (const char* extension : {
                 // keys and certificates
                 "key", "pem", "p12", "pfx", "cer", "crt", "der", "keystore", "jks", "kdbx", "mobileprovision",
                 "provisionprofile", "ssh", "id_rsa", "id_ed25519", "id_ecdsa", "id_dsa",
                 // credentials
                 "env", "credentials",
                 // databases
                 "sqlite", "sqlite3", "db", "realm",
                 // media libraries
                 "photoslibrary", "photolibrary", "imovielibrary", "musiclibrary",
                 // source code and scripts
                 "swift", "c", "cpp", "h", "m", "mm", "rs", "go", "py", "rb", "js", "ts", "java", "kt", "sh", "zsh",
                 "bash"})
            set.insert(QString::fromLatin1(extension));
        return set;
    }();
    return extensions;
}

const QSet<QByteArray>& blockedExactNames()
{
    static const QSet<QByteArray> names = {
        ".git", ".gitignore", ".env", ".env.local", ".env.production", ".bashrc", ".zshrc", ".bash_profile",
        ".zprofile", ".profile", ".netrc", ".npmrc", ".pypirc",
        // SSH private keys are named like this, without an extension.
        "id_rsa", "id_ed25519", "id_ecdsa", "id_dsa",
        // Keys held on a hardware security key.
        "id_ed25519_sk", "id_ecdsa_sk",
    };
    return names;
}

QList<FilePath> userProtectedPaths(const FilePath& homeDirectory)
{
    const FilePath library = homeDirectory.appending("Library");
    QList<FilePath> folders = {
        homeDirectory.appending("Documents"),
        homeDirectory.appending("Pictures"),
        homeDirectory.appending("Music"),
        library.appending("Keychains"),
        library.appending("Mail"),
        library.appending("Messages"),
        library.appending("Application Support"),
        library.appending("Preferences"),
        library.appending("Containers"),
        library.appending("Group Containers"),
        library.appending("Accounts"),
        library.appending("IdentityServices"),
        library.appending("Safari"),
        library.appending("Cookies"),
        library.appending("Calendars"),
        library.appending("Reminders"),
        homeDirectory.appending(".ssh"),
        homeDirectory.appending(".gnupg"),
        homeDirectory.appending(".aws"),
        homeDirectory.appending(".config"),
    };
    const QList<FilePath> own = StandardFolders::folders(
        {StandardFolders::Kind::documents, StandardFolders::Kind::pictures, StandardFolders::Kind::music},
        homeDirectory);
    for (const FilePath& folder : own) {
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

}
