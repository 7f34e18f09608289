// Many seeds, rates and gates at once: each trainer's whole trace, byte for byte, is the
// independent model's. At the rates where XOR and XNOR never settle, one rounding done otherwise
// (a product of three factors associated another way, a sum added in another order) grows from
// epoch to epoch until a printed digit differs; among a few hundred runs, dozens show any such
// slip, where a handful of runs at the default rate shows none.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "aiuti.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;

namespace {

const char* const NOMI[6] = {"AND", "OR", "XOR", "NAND", "NOR", "XNOR"};
// From the default to the rates at which the gates no line separates swing for all their epochs.
const char* const TASSI[] = {"0.2", "0.5", "3", "10", "30"};
const unsigned SEMI = 5;

struct corsa_casuale {
    bool rete;  // net_trainer, else unit_trainer
    int porta;
    unsigned seme;
    const char* tasso;
};

std::string descrivi(const corsa_casuale& c) {
    return std::string(c.rete ? "net_trainer" : "unit_trainer") + " --gate " + NOMI[c.porta] + " --seed " +
           std::to_string(c.seme) + " --rate " + c.tasso;
}

// The model's whole text of the run; whether it learns its gate in `appresa`.
std::string testo_del_modello(const corsa_casuale& c, bool* appresa) {
    double lr = std::strtod(c.tasso, nullptr);
    if (c.rete) {
        simulatore::corsa_rete r =
            simulatore::simula_net_trainer(c.porta, 10000, simulatore::pesi_casuali_rete(c.seme, lr));
        *appresa = r.convergente;
        return r.testo;
    }
    simulatore::corsa_unita u =
        simulatore::simula_unit_trainer(c.porta, c.seme, 10000, simulatore::ordine_gradiente::stabilito, lr);
    *appresa = u.convergente;
    return u.testo;
}

// A child of this test that writes the model's text to `file`, beside the program's run: exit
// status 0 when the run learns its gate, 1 when it does not, 2 when the file was not written.
// Forked while this test runs no thread but its own, as every model and program is.
pid_t avvia_modello(const corsa_casuale& c, const std::string& file) {
    pid_t pid = fork();
    if (pid == 0) {
        bool appresa = false;
        std::string testo = testo_del_modello(c, &appresa);
        std::FILE* f = std::fopen(file.c_str(), "wb");
        bool scritto = f != nullptr && std::fwrite(testo.data(), 1, testo.size(), f) == testo.size();
        scritto = f != nullptr && std::fclose(f) == 0 && scritto;
        _exit(!scritto ? 2 : appresa ? 0 : 1);
    }
    return pid;
}

// One run under way: the program with --no-window, and its model's child.
struct in_corso {
    corsa_casuale corsa;
    std::unique_ptr<Processo> programma;
    pid_t modello = -1;
    std::string file_modello;
    int stato_modello = -1;
    bool modello_finito = false;
};

void avvia(in_corso* r) {
    const corsa_casuale& c = r->corsa;
    r->modello = avvia_modello(c, r->file_modello);
    r->programma = std::make_unique<Processo>(
        avvio{.eseguibile = programma(c.rete ? "net_trainer" : "unit_trainer"),
              .argomenti = {"--gate", NOMI[c.porta], "--seed", std::to_string(c.seme), "--rate", c.tasso,
                            "--no-window"},
              .senza_display = true});
}

// True once both the program and the model's child have ended.
bool finita(in_corso* r) {
    if (!r->modello_finito) r->modello_finito = waitpid(r->modello, &r->stato_modello, WNOHANG) == r->modello;
    return r->modello_finito && !r->programma->vivo();
}

void verifica(const in_corso& r) {
    const corsa_casuale& c = r.corsa;
    std::string atteso = leggi_file(r.file_modello);
    unlink(r.file_modello.c_str());
    ASSERT_TRUE(WIFEXITED(r.stato_modello) && WEXITSTATUS(r.stato_modello) <= 1)
        << descrivi(c) << ": the model's text was not written";
    bool appresa = WEXITSTATUS(r.stato_modello) == 0;
    Processo& p = *r.programma;
    EXPECT_TRUE(uscito_con_zero(p.stato())) << descrivi(c) << ": " << p.errori();
    EXPECT_EQ(
        p.errori(),
        appresa ? "" : "La porta " + std::string(NOMI[c.porta]) + " non è stata appresa in 10000 epoche\n")
        << descrivi(c);
    EXPECT_TRUE(stesso_testo(atteso, p.uscita())) << descrivi(c);
}

}  // namespace

// Both trainers, every gate, five rates, five seeds: 300 runs, several at once, each against its
// model computed meanwhile.
TEST(SemiETassi, EveryRunIsTheModels) {
    std::vector<corsa_casuale> corse;
    for (bool rete : {false, true})
        for (int porta = 0; porta < 6; porta++)
            for (const char* tasso : TASSI)
                for (unsigned seme = 1; seme <= SEMI; seme++) corse.push_back({rete, porta, seme, tasso});
    // Each run is two processes, the program and its model.
    const size_t insieme = static_cast<size_t>(std::max(2L, sysconf(_SC_NPROCESSORS_ONLN) / 2));
    cartella_temporanea cartella;
    std::list<in_corso> attive;
    size_t prossima = 0;
    const double limite = adesso() + 480;
    while (prossima < corse.size() || !attive.empty()) {
        while (prossima < corse.size() && attive.size() < insieme) {
            in_corso& r = attive.emplace_back();
            r.corsa = corse[prossima];
            r.file_modello = (cartella.percorso / ("modello-" + std::to_string(prossima))).string();
            prossima++;
            avvia(&r);
        }
        for (auto it = attive.begin(); it != attive.end();) {
            if (!finita(&*it)) {
                ++it;
                continue;
            }
            verifica(*it);
            it = attive.erase(it);
        }
        ASSERT_LT(adesso(), limite) << attive.size() << " runs still going, among them "
                                    << descrivi(attive.front().corsa);
        dormi(0.005);
    }
}
