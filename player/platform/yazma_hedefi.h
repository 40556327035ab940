// Where a save of the user's files may write: the rule the play list and the INI writer share,
// so that a session list or a settings file behind a symbolic link keeps its link, and nothing
// but a regular file is ever replaced.
#pragma once

#include <QString>

class QFileDevice;

// The file that a write to AYol replaces: AYol itself, or for a symbolic link the file at the
// end of its chain (a relative target read against the link's folder), so that the link
// stays. Empty, with ANeden set, when that is not a regular file (nothing but a regular file
// is ever replaced) or the chain cannot be followed. A name that does not exist is returned
// as it is: the write creates it.
QString YazmaHedefi(const QString& AYol, QString& ANeden);

// The reason of a failed file call: the system's, from AHata (errno right after the call),
// else the device's own text.
QString SistemNedeni(const QFileDevice& ADosya, int AHata);
