// The targets a user may name for --save and --film, as root and as an unprivileged user: device
// nodes, FIFOs, links, other users' files, sticky and read-only folders, names near the length
// limit. Each run is made in a mount namespace of its own with a private /dev of fresh device
// nodes, so that a program that replaced a device would replace only the test's; after it, what
// the target is and what it holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "supporto.h"

using namespace supporto;

namespace {

struct caso_destinazione {
    const char* nome;
    bool utente;              // run as nobody, not as root
    const char* prima;        // shell commands that make the target, in the folder $D
    std::string argomenti;    // after "--seed 1 --no-window", with @ for the folder
    int stato;                // the exit status
    std::string errori;       // stderr, with @ for the folder
    const char* dopo;         // shell commands that describe the target afterwards
    std::string descrizione;  // what they print
};

void PrintTo(const caso_destinazione& c, std::ostream* os) { *os << c.nome; }

// The picture of unit_trainer --seed 1 is $D/rif.png and its trace $D/traccia, made first, as
// root, into plain new files; `uguale F` says whether F holds the very bytes of the picture.
const char* const PREPARA = R"(set -e
export LC_ALL=C LANGUAGE=
mount -t tmpfs -o mode=755 percettroni /dev
mknod -m 666 /dev/null c 1 3
mknod -m 666 /dev/full c 1 7
mknod -m 666 /dev/zero c 1 5
mknod -m 600 /dev/riservato c 1 3
ln -s /proc/self/fd/1 /dev/stdout
chmod 755 "$D"
"$U" --seed 1 --no-window --save "$D/rif.png" >"$D/traccia"
uguale() { cmp -s "$D/rif.png" "$1" && echo "the picture" || echo "not the picture"; }
tipo() { stat -c '%F %a %u:%g' "$1"; }
set +e
)";

const std::string ALTRO_UTENTE =
    "è il file di un altro utente in una cartella condivisa (con lo sticky bit, come /tmp), dove solo chi lo "
    "possiede può sostituirlo";

const caso_destinazione casi[] = {
    // Devices are written straight through, never replaced.
    {"DevNull", false, "", "--save /dev/null", 0, "", "stat -c '%F %t,%T %a' /dev/null",
     "character special file 1,3 666\n"},
    {"DevFull", false, "", "--save /dev/full", 1, "unit_trainer: «/dev/full» non scritto: il disco è pieno\n",
     "stat -c '%F %t,%T %a' /dev/full", "character special file 1,7 666\n"},
    {"DevZeroFilm", false, "", "--film /dev/zero", 0, "", "stat -c '%F %t,%T %a' /dev/zero",
     "character special file 1,5 666\n"},
    {"DevNullAsUser", true, "", "--save /dev/null", 0, "", "stat -c '%F %t,%T %a' /dev/null",
     "character special file 1,3 666\n"},
    {"DeviceNotWritableAsUser", true, "", "--save /dev/riservato", 2,
     "unit_trainer: impossibile scrivere «/dev/riservato»: manca il permesso di scriverlo\n",
     "stat -c '%F %t,%T %a' /dev/riservato", "character special file 1,3 600\n"},
    // The program's own stdout, a file here: the picture follows the trace in it.
    {"DevStdoutIntoAFile", false, "", "--save /dev/stdout", 0, "",
     "stat -c %F /dev/stdout; cat \"$D/traccia\" \"$D/rif.png\" | cmp -s - \"$D/uscita\" && echo whole",
     "symbolic link\nwhole\n"},
    // A FIFO goes to its reader; one that nobody reads is refused before the run.
    {"FifoWithAReader", false, "mkfifo \"$D/t.png\"; cat \"$D/t.png\" >\"$D/letto\" &", "--save @/t.png", 0,
     "", "wait; stat -c %F \"$D/t.png\"; uguale \"$D/letto\"", "fifo\nthe picture\n"},
    {"FifoWithoutReader", false, "mkfifo \"$D/t.png\"", "--save @/t.png", 2,
     "unit_trainer: impossibile scrivere «@/t.png»: è una FIFO che nessuno sta leggendo\n",
     "stat -c %F \"$D/t.png\"", "fifo\n"},
    // A link is followed: its target is replaced, or made, and the link stays.
    {"Symlink", false, "echo vecchio >\"$D/vero.png\"; ln -s vero.png \"$D/l.png\"", "--save @/l.png", 0, "",
     "stat -c %F \"$D/l.png\"; readlink \"$D/l.png\"; uguale \"$D/vero.png\"",
     "symbolic link\nvero.png\nthe picture\n"},
    {"SymlinkToNoFileYet", false, "mkdir \"$D/sotto\"; ln -s sotto/nuovo.png \"$D/l.png\"", "--save @/l.png",
     0, "", "readlink \"$D/l.png\"; uguale \"$D/sotto/nuovo.png\"", "sotto/nuovo.png\nthe picture\n"},
    // A replaced file keeps its mode, and its owner and group where the program may give them.
    {"PrivateFileOfAnotherUser", false,
     "echo x >\"$D/t.png\"; chmod 600 \"$D/t.png\"; chown 65534:65534 \"$D/t.png\"", "--save @/t.png", 0, "",
     "tipo \"$D/t.png\"; uguale \"$D/t.png\"", "regular file 600 65534:65534\nthe picture\n"},
    {"OwnFileAsUser", true,
     "chmod 777 \"$D\"; echo x >\"$D/t.png\"; chmod 640 \"$D/t.png\"; chown 65534:65534 \"$D/t.png\"",
     "--save @/t.png", 0, "", "tipo \"$D/t.png\"; uguale \"$D/t.png\"",
     "regular file 640 65534:65534\nthe picture\n"},
    {"RootsFileAsUser", true, "chmod 777 \"$D\"; echo x >\"$D/t.png\"; chmod 666 \"$D/t.png\"",
     "--save @/t.png", 0, "", "tipo \"$D/t.png\"; uguale \"$D/t.png\"",
     "regular file 666 65534:65534\nthe picture\n"},
    // What only the end would have found is found before the run.
    {"StickyFolderAsUser", true, "chmod 1777 \"$D\"; echo vecchio >\"$D/t.png\"; chmod 666 \"$D/t.png\"",
     "--save @/t.png", 2, "unit_trainer: impossibile scrivere «@/t.png»: " + ALTRO_UTENTE + "\n",
     "tipo \"$D/t.png\"; cat \"$D/t.png\"", "regular file 666 0:0\nvecchio\n"},
    {"ReadOnlyFolderAsUser", true,
     "echo vecchio >\"$D/t.png\"; chmod 666 \"$D/t.png\"; chown 65534 \"$D\"; chmod 555 \"$D\"",
     "--save @/t.png", 2,
     "unit_trainer: impossibile scrivere «@/t.png»: manca il permesso di scrivere nella sua cartella\n",
     "cat \"$D/t.png\"", "vecchio\n"},
    {"FolderThatTakesNoFile", false, "", "--save /proc/version", 2,
     "unit_trainer: impossibile scrivere «/proc/version»: la sua cartella non accetta file nuovi\n",
     "stat -c %F /proc/version", "regular empty file\n"},
    // A name of 250 bytes, whose hidden name beside it would pass the limit of 255.
    {"LongNameReplaced", false, "mkdir \"$D/l\"; echo x >\"$D/l/$(printf 'n%.0s' $(seq 246)).png\"",
     "--save @/l/" + std::string(246, 'n') + ".png", 0, "",
     "ls -A \"$D/l\" | wc -l; uguale \"$D/l/$(printf 'n%.0s' $(seq 246)).png\"", "1\nthe picture\n"},
};

class Destinazione : public testing::TestWithParam<caso_destinazione> {};

}  // namespace

TEST_P(Destinazione, WrittenThroughReplacedOrRefused) {
    const caso_destinazione& c = GetParam();
    if (geteuid() != 0) GTEST_SKIP() << "a mount namespace with device nodes of its own takes root, as in CI";
    cartella_temporanea cartella;
    std::string d = cartella.percorso.string();
    std::string programma_usato =
        programma(c.argomenti.starts_with("--film") ? "net_trainer" : "unit_trainer");
    std::string come = c.utente ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    std::string copione = std::string(PREPARA) + c.prima + "\n" + come + "\"$P\" --seed 1 --no-window " +
                          con_cartella(c.argomenti, "$D") +
                          " >\"$D/uscita\" 2>\"$D/errori\"\necho $? >\"$D/stato\"\n" + "{\n" + c.dopo +
                          "\n} >\"$D/dopo\" 2>&1\n";
    std::ofstream(d + "/copione.sh") << copione;
    int stato = 0;
    std::string detto = esegui_comunque("D=" + tra_apici(d) + " U=" + tra_apici(programma("unit_trainer")) +
                                            " P=" + tra_apici(programma_usato) + " unshare -m sh " +
                                            tra_apici(d + "/copione.sh"),
                                        &stato);
    ASSERT_EQ(stato, 0) << detto;
    EXPECT_EQ(leggi_file(d + "/stato"), std::to_string(c.stato) + "\n") << leggi_file(d + "/errori");
    EXPECT_EQ(leggi_file(d + "/errori"), con_cartella(c.errori, d));
    EXPECT_EQ(leggi_file(d + "/dopo"), c.descrizione);
}

INSTANTIATE_TEST_SUITE_P(File, Destinazione, testing::ValuesIn(casi),
                         [](const testing::TestParamInfo<caso_destinazione>& i) {
                             return std::string(i.param.nome);
                         });
