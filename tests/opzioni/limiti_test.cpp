// Weights files that no trainer writes, read under an address-space limit far below what reading
// them whole would take: each is refused with its one line and status 2, nothing crashes or
// swells, and a real trace of some MB is still read right under the same limit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "aiuti.h"
#include "avvio.h"
#include "modello.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;

namespace {

// 200 MB of address space: the program and its libraries fit many times over, a weights file
// of 64 MiB held whole (let alone its lines as strings) would not.
const int LIMITE_KB = 200000;

// A run under the limit, without a display; its status, stdout and stderr.
struct esito {
    int stato;
    std::string uscita;
    std::string errori;
};

esito sotto_limite(const cartella_temporanea& c, const std::string& programma_e_argomenti) {
    std::string out = (c.percorso / "out").string();
    std::string err = (c.percorso / "err").string();
    int stato = 0;
    // In a subshell of its own, so that the limit and the redirections stay with the program.
    // Built forwards: a prefix put in front of a temporary trips g++ 12's -Wrestrict at -O3.
    std::string comando = std::string("(ulimit -v ").append(std::to_string(LIMITE_KB)).append("; exec ");
    comando +=
        programma_e_argomenti + " --no-window >" + tra_apici(out) + " 2>" + tra_apici(err) + " </dev/null)";
    esegui_comunque(comando, &stato);
    return {stato, leggi_file(out), leggi_file(err)};
}

// A file of `byte` copies of `c`, after `inizio`.
std::string file_ripieno(const cartella_temporanea& cartella, const std::string& nome,
                         const std::string& inizio, std::size_t byte, char c) {
    std::string percorso = (cartella.percorso / nome).string();
    std::ofstream f(percorso, std::ios::binary);
    f << inizio;
    std::string blocco(1 << 20, c);
    for (std::size_t scritti = 0; scritti < byte; scritti += blocco.size()) f << blocco;
    return percorso;
}

// A refusal: status 2, nothing on stdout, and exactly the one line `riga` on stderr.
void rifiutato(const esito& e, const std::string& riga) {
    ASSERT_TRUE(WIFEXITED(e.stato)) << descrivi_stato(e.stato);
    EXPECT_EQ(WEXITSTATUS(e.stato), 2);
    EXPECT_EQ(e.uscita, "");
    EXPECT_EQ(e.errori, riga + "\n");
}

class SottoLimite : public testing::Test {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit";
#endif
    }
};

}  // namespace

TEST_F(SottoLimite, NeverEndingDeviceIsRefused) {
    cartella_temporanea c;
    esito e = sotto_limite(c, programma("net_classifier") + " --weights /dev/zero");
    rifiutato(e, "net_classifier: --weights «/dev/zero»: supera i 64 MiB, più di ogni uscita di net_trainer");
}

TEST_F(SottoLimite, SixtyFourMebibytesOfNewlinesAreRefused) {
    cartella_temporanea c;
    std::string file = file_ripieno(c, "a_capo.txt", "", std::size_t{64} << 20, '\n');
    esito e = sotto_limite(c, programma("unit_classifier") + " --weights " + tra_apici(file));
    rifiutato(e,
              "unit_classifier: --weights «" + file +
                  "»: non c'è il rapporto di unit_trainer (la riga «Percettrone:» e i pesi che la seguono)");
}

// A value of 60 MiB: one short line says the report's line is too long; the value is not echoed.
TEST_F(SottoLimite, HugeValueGivesOneShortLine) {
    cartella_temporanea c;
    std::string file = file_ripieno(c, "valore.txt", "Percettrone:\n\t W1: 0.1, W2: 0.2, bias: 7",
                                    std::size_t{60} << 20, '7');
    esito e = sotto_limite(c, programma("unit_classifier") + " --weights " + tra_apici(file));
    rifiutato(e, "unit_classifier: --weights «" + file +
                     "»: riga 2: è troppo lunga per una riga del rapporto di unit_trainer");
}

// net_trainer's XOR trace, some MB long, read under the limit: the model's points for its weights.
TEST_F(SottoLimite, LongTraceIsStillRead) {
    simulatore::corsa_rete corsa = simulatore::simula_net_trainer(2);
    cartella_temporanea c;
    std::string file = (c.percorso / "xor.txt").string();
    std::ofstream(file, std::ios::binary) << corsa.testo;
    modello::classificatore k = modello::net_classifier();
    k.unita = simulatore::pesi_stampati({corsa.finali.begin(), corsa.finali.end()});
    esito e = sotto_limite(c, programma("net_classifier") + " --seed 5 --weights " + tra_apici(file));
    EXPECT_TRUE(uscito_con_zero(e.stato)) << e.errori;
    EXPECT_EQ(e.errori, "");
    std::string atteso;
    for (const modello::punto_classificato& q : modello::punti(k, 5)) atteso += modello::riga(q);
    EXPECT_TRUE(stesso_testo(atteso, e.uscita));
}
