// The replay under --step on a desktop (Xvfb with openbox), driven by real key presses: every
// frame it stops on is compared, pixel for pixel, with the independent model's frame of that
// epoch, and the title with where the replay stands; the close button ends it in every state.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "aiuti.h"
#include "modello.h"
#include "process/tastiera.h"
#include "runner/passo_passo.h"
#include "simulatore.h"
#include "supporto.h"

// After GoogleTest: Xlib's macros (None, Bool, Status) would clash with its names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

using namespace supporto;
using namespace simulatore;

namespace {

// Windows come and go while they are listed: such an error only fails that one request.
int errore_tollerato(Display*, XErrorEvent*) { return 0; }

bool prende_chiusura(Display* d, Window w) {
    Atom* protocolli = nullptr;
    int n = 0;
    bool prende = false;
    if (XGetWMProtocols(d, w, &protocolli, &n) != 0) {
        for (int i = 0; i < n; i++)
            prende = prende || protocolli[i] == XInternAtom(d, "WM_DELETE_WINDOW", False);
        XFree(protocolli);
    }
    return prende;
}

// The program's window inside openbox's frame: the one that takes WM_DELETE_WINDOW.
Window finestra_programma(Display* d, Window w) {
    if (prende_chiusura(d, w)) return w;
    Window radice, padre, *figli = nullptr;
    unsigned n = 0;
    Window trovata = 0;
    if (XQueryTree(d, w, &radice, &padre, &figli, &n) == 0) return 0;
    for (unsigned i = 0; i < n && trovata == 0; i++) trovata = finestra_programma(d, figli[i]);
    if (figli != nullptr) XFree(figli);
    return trovata;
}

// What the program's window shows now, and its title (empty ones when it cannot be read).
struct vista_finestra {
    Immagine immagine;
    std::string titolo;
};

vista_finestra guarda() {
    vista_finestra v;
    XSetErrorHandler(errore_tollerato);
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return v;
    Window w = finestra_programma(d, DefaultRootWindow(d));
    char* nome = nullptr;
    if (w != 0 && XFetchName(d, w, &nome) != 0 && nome != nullptr) {
        v.titolo = nome;
        XFree(nome);
    }
    XImage* x = w != 0 ? XGetImage(d, w, 0, 0, 800, 600, AllPlanes, ZPixmap) : nullptr;
    if (x != nullptr) {
        v.immagine.larghezza = 800;
        v.immagine.altezza = 600;
        v.immagine.pixel.resize(800 * 600);
        for (int r = 0; r < 600; r++)
            for (int c = 0; c < 800; c++)
                v.immagine.pixel[static_cast<size_t>(r * 800 + c)] =
                    static_cast<rgb>(XGetPixel(x, c, r) & 0xFFFFFF);
        XDestroyImage(x);
    }
    XCloseDisplay(d);
    return v;
}

// Looks at the window until `pronta` accepts it or `secondi` pass; returns the last look.
vista_finestra attendi_vista(const std::function<bool(const vista_finestra&)>& pronta, double secondi = 10) {
    double limite = adesso() + secondi;
    vista_finestra v = guarda();
    while (!pronta(v) && adesso() < limite) {
        dormi(0.02);
        v = guarda();
    }
    return v;
}

// A trainer run under --step, as the model knows it.
struct allenatore {
    std::string nome;        // the executable's name, which heads the title
    std::string eseguibile;  // its path
    std::vector<std::string> ambiente;
    int epoche;
    std::string testo;                        // the whole stdout
    std::function<Immagine(int)> quadro;      // the model's frame of an epoch
    std::vector<std::string> argomenti = {};  // given before --step
};

// Epoch 0 is the start, the lines of the starting weights; epoch e > 0 the lines after it.
allenatore unit_trainer(unsigned seme) {
    corsa_unita c = simula_unit_trainer(0, seme);
    std::vector<linea> storia = c.storia;
    linea inizio = linea_di(c.iniziale);
    return {
        "unit_trainer",
        supporto::programma("unit_trainer"),
        con_seme(seme),
        c.epoche,
        c.testo,
        [storia, inizio](int e) {
            return quadro_atteso(0, 0, {{e == 0 ? inizio : storia[static_cast<size_t>(e - 1)], ROSSO}}, e);
        }};
}

allenatore net_trainer_xor() {
    corsa_rete c = simula_net_trainer(2);
    std::vector<std::array<linea, 3>> storia = c.storia;
    std::array<unita, 3> u = pesi_iniziali_rete();
    storia.insert(storia.begin(), {linea_di(u[0]), linea_di(u[1]), linea_di(u[2])});
    return {
        "net_trainer_porta_XOR", variante("net_trainer_porta_XOR"), {}, c.epoche, c.testo, [storia](int e) {
            const std::array<linea, 3>& s = storia[static_cast<size_t>(e)];
            return quadro_atteso(2, 1, {{s[0], ROSSO}, {s[1], VERDE}, {s[2], BLU}}, e);
        }};
}

// A trainer run with options, as the model knows it: unit_trainer on a gate with a seed, or
// net_trainer on a gate from its fixed start or from a seed's. With --shade each frame lies over
// the shade of its epoch's weights; an exhausted run replays all its 10,000 epochs.
allenatore unit_trainer_con(int porta, unsigned seme, bool ombra) {
    corsa_unita c = simula_unit_trainer(porta, seme);
    std::vector<unita> pesi = c.pesi;
    std::vector<std::string> argomenti = {"--gate", simulatore::nome_porta(porta), "--seed",
                                          std::to_string(seme)};
    if (ombra) argomenti.push_back("--shade");
    return {"unit_trainer",
            supporto::programma("unit_trainer"),
            {},
            c.convergente ? c.epoche : 10000,
            c.testo,
            [porta, pesi, ombra](int e) {
                const unita& u = pesi[static_cast<size_t>(e)];
                return quadro_atteso(porta, 0, {{linea_di(u), ROSSO}}, e,
                                     ombra ? std::vector<unita>{u} : std::vector<unita>{});
            },
            argomenti};
}

allenatore net_trainer_con(int porta, int seme, bool ombra) {
    std::array<unita, 3> inizio =
        seme < 0 ? pesi_iniziali_rete() : pesi_casuali_rete(static_cast<unsigned>(seme));
    corsa_rete c = simula_net_trainer(porta, 10000, inizio);
    std::vector<std::array<unita, 3>> pesi = c.pesi;
    std::vector<std::array<linea, 3>> storia = c.storia;
    storia.insert(storia.begin(), {linea_di(inizio[0]), linea_di(inizio[1]), linea_di(inizio[2])});
    std::vector<std::string> argomenti = {"--gate", simulatore::nome_porta(porta)};
    if (seme >= 0) argomenti.insert(argomenti.end(), {"--seed", std::to_string(seme)});
    if (ombra) argomenti.push_back("--shade");
    return {"net_trainer",
            supporto::programma("net_trainer"),
            {},
            c.convergente ? c.epoche : 10000,
            c.testo,
            [porta, pesi, storia, ombra](int e) {
                const std::array<unita, 3>& u = pesi[static_cast<size_t>(e)];
                const std::array<linea, 3>& s = storia[static_cast<size_t>(e)];
                return quadro_atteso(porta, 1, {{s[0], ROSSO}, {s[1], VERDE}, {s[2], BLU}}, e,
                                     ombra ? std::vector<unita>(u.begin(), u.end()) : std::vector<unita>{});
            },
            argomenti};
}

// The title for an epoch and a state ("in pausa", "in riproduzione", "fine").
std::string titolo(const allenatore& a, int epoca, const std::string& stato) {
    return a.nome + " - epoca " + std::to_string(epoca) + "/" + std::to_string(a.epoche) + " - " + stato;
}

// The epoch a title of this trainer names, 0 when it names none.
int epoca_del_titolo(const allenatore& a, const std::string& t) {
    std::string testa = a.nome + " - epoca ";
    if (t.rfind(testa, 0) != 0) return 0;
    return std::atoi(t.c_str() + testa.size());
}

// The trainer stepping on a desktop: started with --step, its first frame awaited.
class Replay {
  public:
    explicit Replay(const allenatore& a)
        : a_(a),
          p_(avvio{.eseguibile = a.eseguibile, .argomenti = con_step(a.argomenti), .ambiente = a.ambiente}) {}

    Processo& processo() { return p_; }

    // Waits until the window shows epoch `epoca`'s frame under its title, and checks both.
    void mostra(int epoca, const std::string& stato, const std::string& dopo) {
        vede(a_.quadro(epoca), titolo(a_, epoca, stato), dopo, epoca);
    }

    // Waits until the window shows `atteso` under the title `t`, and checks both.
    void vede(const Immagine& atteso, const std::string& t, const std::string& dopo, int epoca) {
        vista_finestra v = attendi_vista(
            [&](const vista_finestra& v) { return v.titolo == t && v.immagine.pixel == atteso.pixel; });
        EXPECT_EQ(v.titolo, t) << "after " << dopo << "\n" << p_.errori();
        std::string d = differenze(v.immagine, atteso);
        EXPECT_EQ(d, "") << "frame " << epoca << " after " << dopo;
        if (!d.empty())
            salva_ppm(v.immagine, ::testing::TempDir() + a_.nome + "-" + std::to_string(epoca) + ".ppm");
    }

    // Presses `tasti` (one xdotool key list) and checks the frame they must end on.
    void premi(const std::string& tasti, int epoca, const std::string& stato = "in pausa") {
        premi_tasto(tasti);
        mostra(epoca, stato, tasti);
    }

    // Starts play with P, lets it run past epoch `oltre`, pauses it with P: the epoch it
    // stopped on, whose frame and title are checked, or 0 when play was not seen.
    int suona_e_ferma(int oltre) {
        premi_tasto("p");
        vista_finestra v = attendi_vista([&](const vista_finestra& v) {
            return v.titolo.find(" - in riproduzione") != std::string::npos &&
                   epoca_del_titolo(a_, v.titolo) > oltre;
        });
        if (v.titolo.find(" - in riproduzione") == std::string::npos) {
            ADD_FAILURE() << "no play past epoch " << oltre << ": " << v.titolo;
            return 0;
        }
        premi_tasto("p");
        v = attendi_vista(
            [&](const vista_finestra& v) { return v.titolo.find(" - in pausa") != std::string::npos; });
        int k = epoca_del_titolo(a_, v.titolo);
        EXPECT_GT(k, oltre) << v.titolo;
        EXPECT_LT(k, a_.epoche) << "play ran to the end before P paused it";
        if (k > 0) mostra(k, "in pausa", "P pressed again");
        return k;
    }

  private:
    static std::vector<std::string> con_step(std::vector<std::string> argomenti) {
        argomenti.push_back("--step");
        return argomenti;
    }

    const allenatore& a_;
    Processo p_;
};

// A burst of `n` presses of one key, sent with no delay between them.
std::string raffica(const std::string& tasto, int n) {
    std::string s = "--delay 0";
    for (int i = 0; i < n; i++) s += " " + tasto;
    return s;
}

}  // namespace

// The unit trainer (seed 2: 37 epochs) through every key, past both ends, a burst, play then
// pause, play to the end, Enter, and the final key.
TEST(PassoPasso, UnitTrainerEveryKey) {
    allenatore a = unit_trainer(2);
    ASSERT_EQ(a.epoche, 37);
    Xvfb x(true);
    Replay r(a);
    r.mostra(0, "in pausa", "the start");
    // The trace and the report are out whole before any key.
    EXPECT_TRUE(stesso_testo(a.testo, r.processo().uscita()));
    r.premi("Left", 0);
    r.premi("Right", 1);
    r.premi("space", 2);
    r.premi("Left", 1);
    r.premi("Next", 11);  // a tenth of 38 frames is less than 10: 10 epochs
    r.premi("Prior", 1);
    r.premi("Prior", 0);
    // A key that cannot move shows no change; the next move shows it did not wrap either.
    r.premi("Right", 1);
    r.premi("End", 37);
    r.premi("Right", 37);
    r.premi("Next", 37);
    r.premi("Left", 36);
    r.premi("Home", 0);
    r.premi(raffica("Right", 9), 9);
    r.premi(raffica("Left", 4), 5);
    int k = r.suona_e_ferma(8);
    ASSERT_GT(k, 0);
    r.premi("Right", k + 1);
    // Played from here, it stops on the last frame, paused.
    premi_tasto("p");
    r.mostra(37, "in pausa", "playing to the end");
    r.premi("Return", 37, "fine");
    EXPECT_TRUE(r.processo().vivo()) << "Enter leaves the replay for the final wait";
    premi_tasto("a");
    ASSERT_TRUE(r.processo().attendi(10));
    EXPECT_TRUE(uscito_con_zero(r.processo().stato()));
    EXPECT_TRUE(stesso_testo(a.testo, r.processo().uscita()));
    EXPECT_EQ(r.processo().errori(), "");
}

// The network on XOR (2326 epochs and the start: a page is 232) with its three lines, left with
// Escape.
TEST(PassoPasso, NetTrainerXorPagesAndEscape) {
    allenatore a = net_trainer_xor();
    ASSERT_EQ(a.epoche, 2326);
    Xvfb x(true);
    Replay r(a);
    r.mostra(0, "in pausa", "the start");
    EXPECT_TRUE(stesso_testo(a.testo, r.processo().uscita()));
    r.premi("Next", 232);
    r.premi("Next", 464);
    r.premi("Prior", 232);
    r.premi("End", 2326);
    r.premi("Next", 2326);
    r.premi("Left", 2325);
    r.premi("Home", 0);
    r.premi("Prior", 0);
    r.premi(raffica("space", 30), 30);
    ASSERT_GT(r.suona_e_ferma(60), 0);
    r.premi("Escape", 2326, "fine");
    premi_tasto();
    ASSERT_TRUE(r.processo().attendi(10));
    EXPECT_TRUE(uscito_con_zero(r.processo().stato()));
    EXPECT_TRUE(stesso_testo(a.testo, r.processo().uscita()));
}

namespace {

// A view's frame of an epoch, and its name as the title shows it (empty for the input plane).
struct vista_attesa {
    std::string nome;
    std::function<Immagine(int)> quadro;
};

std::string titolo_in_vista(const allenatore& a, const vista_attesa& v, int epoca, const std::string& stato) {
    std::string t = titolo(a, epoca, stato);
    return v.nome.empty() ? t : a.nome + " - " + v.nome + " - " + t.substr(a.nome.size() + 3);
}

std::vector<modello::pesi> rete_di(const std::array<unita, 3>& u) {
    std::vector<modello::pesi> v;
    for (const unita& p : u) v.push_back({p.w1, p.w2, p.bias});
    return v;
}

// One step of a walk through the views: the keys, then the view and the epoch they end on.
struct passo_viste {
    std::string tasti;
    int vista;
    int epoca;
    std::string stato = "in pausa";
};

// Walks a stepped replay started in views[passi[0].vista], checking every frame and title, and
// what it wrote on stderr.
void cammina(const allenatore& a, const std::vector<vista_attesa>& viste,
             const std::vector<passo_viste>& passi, const std::string& errori = "") {
    Xvfb x(true);
    Replay r(a);
    for (const passo_viste& p : passi) {
        if (!p.tasti.empty()) premi_tasto(p.tasti);
        const vista_attesa& v = viste[static_cast<size_t>(p.vista)];
        r.vede(v.quadro(p.epoca), titolo_in_vista(a, v, p.epoca, p.stato),
               p.tasti.empty() ? "the start" : p.tasti, p.epoca);
    }
    EXPECT_TRUE(stesso_testo(a.testo, r.processo().uscita())) << "the trace does not change with the view";
    premi_tasto();
    ASSERT_TRUE(r.processo().attendi(10));
    EXPECT_TRUE(uscito_con_zero(r.processo().stato()));
    EXPECT_EQ(r.processo().errori(), errori);
}

// The XOR network's five views from its fixed start, in the V key's order: the hidden plane, the
// two planes side by side (both shaded with `ombra`), the three panels of what each unit computes
// (always tinted), the curve, and the input plane as `a` draws it.
std::vector<vista_attesa> viste_della_rete_xor(const allenatore& a, bool ombra) {
    corsa_rete c = simula_net_trainer(2);
    return {
        {"piano nascosto",
         [c, ombra](int e) {
             return modello::piano_nascosto(2, rete_di(c.pesi[static_cast<size_t>(e)]), e, ombra);
         }},
        {"piani",
         [c, ombra](int e) { return modello::piani(2, rete_di(c.pesi[static_cast<size_t>(e)]), e, ombra); }},
        // "unità" as WM_NAME, the Latin-1 STRING that the window's title is read from here, holds it.
        {"unit\xE0",
         [c](int e) { return modello::unita_vista(2, rete_di(c.pesi[static_cast<size_t>(e)]), e); }},
        {"curva dell'errore", [c](int e) { return modello::curva(2, 1, c.errori, c.giusti, e, BLU); }},
        {"", a.quadro}};
}

// The same key `quanti` times, with no pause between the presses.
std::string volte(int quanti, const std::string& tasto) {
    std::string s = "--delay 0";
    for (int i = 0; i < quanti; i++) s += " " + tasto;
    return s;
}

}  // namespace

// net_trainer on XOR from the hidden plane: V goes to the two planes, to the units' panels, to the
// curve, to the input plane and back, each time at the epoch shown; moves keep the view; the title names the
// view.
TEST(PassoPasso, NetTrainerXorVThroughTheViews) {
    allenatore a = net_trainer_xor();
    a.argomenti = {"--view", "hidden"};
    cammina(a, viste_della_rete_xor(a, false),
            {{"", 0, 0},
             {"Next", 0, 232},
             {"v", 1, 232},
             {"v", 2, 232},
             {"v", 3, 232},
             {"v", 4, 232},
             {"v", 0, 232},
             {"End", 0, 2326},
             {"v", 1, 2326},
             {"Home", 1, 0},
             {"--delay 0 Right v Right", 2, 2},
             {"--delay 0 v v v", 0, 2},
             {"Escape", 0, 2326, "fine"}});
}

// net_trainer on XOR in the two planes, plain and shaded, and in the units' panels, at the
// lesson's epochs: the start, the first epoch, 1118 (where a line could first separate the
// images), 2274 (from where one always could) and 2326, the last.
TEST(PassoPasso, NetTrainerXorPlanesAtTheLessonsEpochs) {
    const std::tuple<const char*, bool, int> casi[] = {
        {"planes", false, 1}, {"planes", true, 1}, {"units", false, 2}};
    for (const auto& [nome, ombra, posto] : casi) {
        SCOPED_TRACE(std::string(nome) + (ombra ? " --shade" : ""));
        allenatore a = net_trainer_con(2, -1, ombra);
        a.argomenti.insert(a.argomenti.end(), {"--view", nome});
        std::vector<vista_attesa> viste = viste_della_rete_xor(a, ombra);
        cammina(a, {viste[static_cast<size_t>(posto)]},
                {{"", 0, 0},
                 {"Right", 0, 1},
                 {"End", 0, 2326},
                 {volte(5, "Prior") + volte(48, "Left").substr(9), 0, 1118},
                 {"End", 0, 2326},
                 {volte(52, "Left"), 0, 2274},
                 {"Escape", 0, 2326, "fine"}});
    }
}

// net_trainer on XOR in the hidden plane with --shade: the start and the last epoch tinted by that
// epoch's pout over the hidden plane; V to the two planes, shaded, to the units' panels, to the
// curve, unshaded, and to the input plane, shaded by the whole network.
TEST(PassoPasso, NetTrainerXorShadedHiddenPlane) {
    allenatore a = net_trainer_con(2, -1, true);
    a.argomenti.insert(a.argomenti.end(), {"--view", "hidden"});
    cammina(a, viste_della_rete_xor(a, true),
            {{"", 0, 0},
             {"End", 0, 2326},
             {"v", 1, 2326},
             {"v", 2, 2326},
             {"v", 3, 2326},
             {"v", 4, 2326},
             {"Home", 4, 0},
             {"Escape", 4, 2326, "fine"}});
}

// unit_trainer (AND, seed 2: 37 epochs) from the curve: V alternates with the input plane.
TEST(PassoPasso, UnitTrainerVBetweenCurveAndPlane) {
    corsa_unita c = simula_unit_trainer(0, 2);
    allenatore a = unit_trainer(2);
    a.argomenti = {"--view=curve"};
    std::vector<vista_attesa> viste = {
        {"curva dell'errore", [&](int e) { return modello::curva(0, 0, c.errori, c.giusti, e, ROSSO); }},
        {"", a.quadro}};
    cammina(
        a, viste,
        {{"", 0, 0}, {"Right", 0, 1}, {"v", 1, 1}, {"v", 0, 1}, {"End", 0, 37}, {"Return", 0, 37, "fine"}});
}

namespace {

// What --explain adds to a trainer's frame whose weights are `unita`.
modello::aggiunte spiegata(const std::vector<modello::pesi>& unita, bool inglese = false) {
    modello::aggiunte a;
    a.spiega = true;
    a.inglese = inglese;
    a.unita = unita;
    return a;
}

std::vector<modello::pesi> pesi_di(const unita& u) { return {{u.w1, u.w2, u.bias}}; }

// The XOR network's four views with --explain, in the V key's order from the hidden plane (the
// three planes shaded with `ombra`; the curve never is).
std::vector<vista_attesa> viste_spiegate_della_rete_xor(bool ombra) {
    corsa_rete c = simula_net_trainer(2);
    std::vector<std::array<linea, 3>> storia = c.storia;
    const std::array<unita, 3>& u = c.pesi[0];
    storia.insert(storia.begin(), {linea_di(u[0]), linea_di(u[1]), linea_di(u[2])});
    auto pesi = [c](int e) { return rete_di(c.pesi[static_cast<size_t>(e)]); };
    return {{"piano nascosto",
             [=](int e) { return modello::piano_nascosto(2, pesi(e), e, ombra, spiegata(pesi(e))); }},
            {"piani", [=](int e) { return modello::piani(2, pesi(e), e, ombra, spiegata(pesi(e))); }},
            // The units' panels: their own tints and names, and the network's panel's rings.
            {"unit\xE0", [=](int e) { return modello::unita_vista(2, pesi(e), e, false, true); }},
            {"curva dell'errore",
             [=](int e) { return modello::curva(2, 1, c.errori, c.giusti, e, BLU, spiegata(pesi(e))); }},
            {"", [=](int e) {
                 const std::array<linea, 3>& l = storia[static_cast<size_t>(e)];
                 const std::array<unita, 3>& p = c.pesi[static_cast<size_t>(e)];
                 return quadro_atteso(2, 1, {{l[0], ROSSO}, {l[1], VERDE}, {l[2], BLU}}, e,
                                      ombra ? std::vector<unita>(p.begin(), p.end()) : std::vector<unita>{},
                                      spiegata(pesi(e)));
             }}};
}

// unit_trainer on a gate with a seed under --explain (and --shade with `ombra`): the input plane
// and the curve.
std::vector<vista_attesa> viste_spiegate_di_unita(int porta, unsigned seme, bool ombra) {
    corsa_unita c = simula_unit_trainer(porta, seme);
    return {{"",
             [=](int e) {
                 const unita& u = c.pesi[static_cast<size_t>(e)];
                 return quadro_atteso(porta, 0, {{linea_di(u), ROSSO}}, e,
                                      ombra ? std::vector<unita>{u} : std::vector<unita>{},
                                      spiegata(pesi_di(u)));
             }},
            {"curva dell'errore", [=](int e) {
                 return modello::curva(porta, 0, c.errori, c.giusti, e, ROSSO,
                                       spiegata(pesi_di(c.pesi[static_cast<size_t>(e)])));
             }}};
}

}  // namespace

// --explain on the XOR network, plain and shaded, in every view at the start, at 1118 (where two
// images pair up and a line could first separate them), at 2325 (the first frame with every
// sample right) and at 2326: rings round the samples predicted wrong, the count, the weights.
TEST(PassoPasso, NetTrainerXorExplainedInEveryView) {
    for (bool ombra : {false, true}) {
        SCOPED_TRACE(ombra ? "--shade" : "plain");
        allenatore a = net_trainer_con(2, -1, ombra);
        a.argomenti.insert(a.argomenti.end(), {"--view", "hidden", "--explain"});
        cammina(a, viste_spiegate_della_rete_xor(ombra),
                {{"", 0, 0},
                 {"v", 1, 0},
                 {"v", 2, 0},
                 {"v", 3, 0},
                 {"v", 4, 0},
                 {"v", 0, 0},
                 {"End", 0, 2326},
                 {"v", 1, 2326},
                 {"v", 2, 2326},
                 {"v", 3, 2326},
                 {"v", 4, 2326},
                 {"Left", 4, 2325},
                 {"v", 0, 2325},
                 {"v", 1, 2325},
                 {"v", 2, 2325},
                 {"v", 3, 2325},
                 {volte(5, "Prior") + volte(47, "Left").substr(9), 3, 1118},
                 {"v", 4, 1118},
                 {"v", 0, 1118},
                 {"v", 1, 1118},
                 {"Escape", 1, 2326, "fine"}});
    }
}

// --explain on one unit, plain and shaded, in the input plane and the curve: OR with seed 1 (21
// epochs) at the start, the first epoch and the last; XOR with seed 1, which never learns, at the
// start, the first epoch and the 10,000th.
TEST(PassoPasso, UnitTrainerExplained) {
    for (int porta : {1, 2}) {
        for (bool ombra : {false, true}) {
            SCOPED_TRACE(std::string(simulatore::nome_porta(porta)) + (ombra ? " --shade" : " plain"));
            allenatore a = unit_trainer_con(porta, 1, ombra);
            a.argomenti.push_back("--explain");
            int ultima = a.epoche;
            cammina(a, viste_spiegate_di_unita(porta, 1, ombra),
                    {{"", 0, 0},
                     {"Right", 0, 1},
                     {"v", 1, 1},
                     {"Home", 1, 0},
                     {"End", 1, ultima},
                     {"v", 0, ultima},
                     {"Escape", 0, ultima, "fine"}},
                    porta == 2 ? "La porta XOR non è stata appresa in 10000 epoche\n" : "");
        }
    }
}

namespace {

// The XOR network's views under Z: the hidden plane and the two planes as they are and fitted to
// the frame's images (the title says "adattato"), the curve and the input plane, which Z leaves
// as they are.
std::vector<vista_attesa> viste_adattabili_della_rete_xor(const allenatore& a) {
    corsa_rete c = simula_net_trainer(2);
    auto pesi = [c](int e) { return rete_di(c.pesi[static_cast<size_t>(e)]); };
    modello::aggiunte adattata;
    adattata.adatta = true;
    return {{"piano nascosto", [=](int e) { return modello::piano_nascosto(2, pesi(e), e); }},
            {"piano nascosto adattato",
             [=](int e) { return modello::piano_nascosto(2, pesi(e), e, false, adattata); }},
            {"piani", [=](int e) { return modello::piani(2, pesi(e), e); }},
            {"piani adattati", [=](int e) { return modello::piani(2, pesi(e), e, false, adattata); }},
            {"unit\xE0", [=](int e) { return modello::unita_vista(2, pesi(e), e); }},
            {"curva dell'errore", [c](int e) { return modello::curva(2, 1, c.errori, c.giusti, e, BLU); }},
            {"", a.quadro}};
}

}  // namespace

// Z under --step fits the hidden plane, and the two planes' right half, to the frame's four
// images and back: at 1117 and 1118, where two images pair up, their labels stand apart; Z again
// gives today's frame; V keeps the fit for the views that draw the hidden plane.
TEST(PassoPasso, NetTrainerXorZFitsTheHiddenPlane) {
    allenatore a = net_trainer_xor();
    a.argomenti = {"--view", "hidden"};
    cammina(a, viste_adattabili_della_rete_xor(a),
            {{"", 0, 0},
             {"z", 1, 0},
             {"End", 1, 2326},
             {"Left", 1, 2325},
             {volte(5, "Prior") + volte(48, "Left").substr(9), 1, 1117},
             {"Right", 1, 1118},
             {"z", 0, 1118},
             {"Left", 0, 1117},
             {"v", 2, 1117},
             {"z", 3, 1117},
             {"Right", 3, 1118},
             {"v", 4, 1118},
             {"v", 5, 1118},
             {"v", 6, 1118},
             {"v", 1, 1118},
             {"Escape", 1, 2326, "fine"}});
}

namespace {

// Counts the key presses the X server delivers to the program's window, auto-repeats included,
// from a connection of its own that listens to the window as the program does.
class ContaPressioni {
  public:
    ContaPressioni() {
        XSetErrorHandler(errore_tollerato);
        d_ = XOpenDisplay(nullptr);
        if (d_ == nullptr) return;
        Window w = finestra_programma(d_, DefaultRootWindow(d_));
        // The program draws into, and takes its keys on, the child that fills its window.
        Window radice, padre, *figli = nullptr;
        unsigned n = 0;
        if (w != 0 && XQueryTree(d_, w, &radice, &padre, &figli, &n) != 0) {
            for (unsigned i = 0; i < n; i++) XSelectInput(d_, figli[i], KeyPressMask);
            XSelectInput(d_, w, KeyPressMask);
        }
        if (figli != nullptr) XFree(figli);
        XSync(d_, False);
    }
    ~ContaPressioni() {
        if (d_ != nullptr) XCloseDisplay(d_);
    }
    ContaPressioni(const ContaPressioni&) = delete;
    ContaPressioni& operator=(const ContaPressioni&) = delete;

    // The presses delivered so far.
    int pressioni() {
        if (d_ == nullptr) return -1;
        XSync(d_, False);
        while (XPending(d_) > 0) {
            XEvent e;
            XNextEvent(d_, &e);
            conte_ += e.type == KeyPress;
        }
        return conte_;
    }

  private:
    Display* d_ = nullptr;
    int conte_ = 0;
};

}  // namespace

// A key held down for a second and a half: the server repeats it, and the replay moves one
// epoch for each press delivered, no more and no fewer, and shows where they end.
TEST(PassoPasso, HeldKeyMovesOneEpochForEachRepeat) {
    allenatore a = net_trainer_xor();
    Xvfb x(true);
    Replay r(a);
    r.mostra(0, "in pausa", "the start");
    ContaPressioni conta;
    ASSERT_EQ(conta.pressioni(), 0);
    ASSERT_EQ(std::system("xdotool mousemove 400 300 keydown Right sleep 1.5 keyup Right"), 0);
    int n = conta.pressioni();
    ASSERT_GT(n, 5) << "the server did not repeat the held key";
    r.mostra(n, "in pausa", std::to_string(n) + " presses of a held Right");
}

namespace {

class TastoDopoLUscita : public ::testing::TestWithParam<const char*> {};

}  // namespace

// Keys pressed after Enter or Escape in one burst belong to the final wait: the first of them
// ends it. The whole burst is in the key buffer before the program looks at any of its keys.
TEST_P(TastoDopoLUscita, KeyAfterItEndsTheFinalWait) {
    allenatore a = unit_trainer(2);
    a.ambiente = con_precarica(a.ambiente, precaricata("raffica_trattenuta"));
    a.ambiente.push_back("PERCETTRONI_ULTIMO_TASTO=space");
    Xvfb x(true);
    Replay r(a);
    r.mostra(0, "in pausa", "the start");
    premi_tasto(std::string("--delay 0 ") + GetParam() + " space");
    ASSERT_TRUE(r.processo().attendi(10)) << "the key after " << GetParam() << " is the final key";
    EXPECT_TRUE(uscito_con_zero(r.processo().stato()));
}

INSTANTIATE_TEST_SUITE_P(PassoPasso, TastoDopoLUscita, ::testing::Values("Return", "Escape"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

namespace {

// Whether NumLock is on in the X server's keyboard now (false when no server answers).
bool numlock_acceso() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    XkbStateRec stato;
    bool acceso = XkbGetState(d, XkbUseCoreKbd, &stato) == Success &&
                  (stato.locked_mods & XkbKeysymToModifiers(d, XK_Num_Lock)) != 0;
    XCloseDisplay(d);
    return acceso;
}

class Tastierino : public ::testing::TestWithParam<bool> {};

}  // namespace

// The keypad's keys step the replay as the main keyboard's arrows, pages, Home, End and Enter do,
// with NumLock off (the keys say KP_Left, KP_Next...) and on (the same keys type 4, 3...): the
// same keys, the same frames. Up, Down, 5, Insert and Delete move nothing, as their twins do not.
TEST_P(Tastierino, ActsAsTheMainKeys) {
    const bool numlock = GetParam();
    allenatore a = unit_trainer(2);
    Xvfb x(true);
    if (numlock) {
        ASSERT_EQ(std::system("xdotool key Num_Lock"), 0);
    }
    ASSERT_EQ(numlock_acceso(), numlock);
    Replay r(a);
    r.mostra(0, "in pausa", "the start");
    const std::pair<const char*, int> passi[] = {
        {"KP_Right", 1}, {"KP_Right", 2},
        {"KP_Left", 1},  {"KP_Next", 11},
        {"KP_Prior", 1}, {"KP_End", 37},
        {"KP_Home", 0},  {"KP_Up KP_Down KP_Begin KP_Insert KP_Delete KP_Right", 1},
    };
    for (const auto& [tasti, epoca] : passi) r.premi(tasti, epoca);
    r.premi("KP_Enter", 37, "fine");
    EXPECT_EQ(numlock_acceso(), numlock) << "the keys left NumLock as it was";
    premi_tasto();
    ASSERT_TRUE(r.processo().attendi(10));
    EXPECT_TRUE(uscito_con_zero(r.processo().stato()));
    EXPECT_TRUE(stesso_testo(a.testo, r.processo().uscita()));
}

// (::testing::Bool would meet Xlib's macro of that name.)
INSTANTIATE_TEST_SUITE_P(PassoPasso, Tastierino, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "NumLockOn" : "NumLockOff");
                         });

namespace {

// A trainer's run under --step with options, and the frames to walk through: after the start,
// each key list and the epoch it must show.
struct caso_ripresa {
    const char* nome;
    std::function<allenatore()> allenatore_del_caso;
    std::vector<std::pair<std::string, int>> passi;
    std::string errori;  // stderr once the replay shows
};

void PrintTo(const caso_ripresa& c, std::ostream* os) { *os << c.nome; }

class RipresaConOpzioni : public ::testing::TestWithParam<caso_ripresa> {};

const std::string XOR_NON_APPRESA = "La porta XOR non è stata appresa in 10000 epoche\n";

}  // namespace

// Each frame stepped to is the model's, pixel for pixel: the start (epoch 0, the starting
// weights' lines), the first epochs and the last, each over the shade of its own weights with
// --shade; an exhausted run shows its 10,000 epochs, its stderr line said before the replay.
TEST_P(RipresaConOpzioni, FramesOfTheModel) {
    const caso_ripresa& c = GetParam();
    allenatore a = c.allenatore_del_caso();
    Xvfb x(true);
    Replay r(a);
    r.mostra(0, "in pausa", "the start");
    EXPECT_TRUE(stesso_testo(a.testo, r.processo().uscita()));
    EXPECT_EQ(r.processo().errori(), c.errori);
    for (const auto& [tasti, epoca] : c.passi) r.premi(tasti, epoca);
    r.premi("Return", a.epoche, "fine");
    premi_tasto();
    ASSERT_TRUE(r.processo().attendi(20));
    EXPECT_TRUE(uscito_con_zero(r.processo().stato()));
    EXPECT_EQ(r.processo().errori(), c.errori);
}

INSTANTIATE_TEST_SUITE_P(
    PassoPasso, RipresaConOpzioni,
    ::testing::Values(
        // OR from seed 1: at the start the unit predicts 1 on (0,0)'s side; 21 epochs.
        caso_ripresa{"UnitTrainerOrShaded",
                     [] { return unit_trainer_con(1, 1, true); },
                     {{"Right", 1}, {"Right", 2}, {"End", 21}, {"Left", 20}},
                     ""},
        caso_ripresa{"NetTrainerOrShaded",
                     [] { return net_trainer_con(1, -1, true); },
                     {{"Right", 1}, {"Right", 2}, {"End", 79}},
                     ""},
        caso_ripresa{"NetTrainerXorSeededShaded",
                     [] { return net_trainer_con(2, 3, true); },
                     {{"Right", 1},
                      {"End", simula_net_trainer(2, 10000, pesi_casuali_rete(3)).convergente
                                  ? simula_net_trainer(2, 10000, pesi_casuali_rete(3)).epoche
                                  : 10000}},
                     ""},
        // One unit on XOR: a page is a tenth of 10,001 frames.
        caso_ripresa{
            "UnitTrainerXorExhausted",
            [] { return unit_trainer_con(2, 1, false); },
            {{"Right", 1}, {"Right", 2}, {"Next", 1002}, {"End", 10000}, {"Left", 9999}, {"Home", 0}},
            XOR_NON_APPRESA},
        caso_ripresa{"UnitTrainerXorExhaustedShaded",
                     [] { return unit_trainer_con(2, 4, true); },
                     {{"Right", 1}, {"End", 10000}},
                     XOR_NON_APPRESA}),
    [](const ::testing::TestParamInfo<caso_ripresa>& i) { return std::string(i.param.nome); });

namespace {

struct caso_chiusura {
    const char* nome;
    bool rete;
    bool suona;
};

void PrintTo(const caso_chiusura& c, std::ostream* os) { *os << c.nome; }

class ChiusuraPassoPasso : public ::testing::TestWithParam<caso_chiusura> {};

}  // namespace

// The close button ends the stepped replay at once, paused or playing, with status 0 and the
// whole trace and report.
TEST_P(ChiusuraPassoPasso, EndsAtOnceWithStatusZero) {
    const caso_chiusura& c = GetParam();
    allenatore a = c.rete ? net_trainer_xor() : unit_trainer(2);
    Xvfb x(true);
    Replay r(a);
    r.mostra(0, "in pausa", "the start");
    double resto = 1e9;
    if (c.suona) {
        premi_tasto("p");
        vista_finestra v =
            attendi_vista([&](const vista_finestra& v) { return epoca_del_titolo(a, v.titolo) > 2; });
        ASSERT_NE(v.titolo.find(" - in riproduzione"), std::string::npos) << v.titolo;
        // What play still had to go when it was seen.
        resto = (a.epoche - epoca_del_titolo(a, v.titolo)) * (c.rete ? 0.010 : 0.100);
    }
    double inizio = adesso();
    ASSERT_EQ(chiedi_chiusura(chiusura::gestore), 1);
    ASSERT_TRUE(r.processo().attendi(10)) << "still open after the close request";
    EXPECT_LT(adesso() - inizio, resto) << "ended no sooner than play would have";
    EXPECT_TRUE(uscito_con_zero(r.processo().stato()));
    EXPECT_TRUE(stesso_testo(a.testo, r.processo().uscita()));
    EXPECT_EQ(r.processo().errori(), "");
}

INSTANTIATE_TEST_SUITE_P(PassoPasso, ChiusuraPassoPasso,
                         ::testing::Values(caso_chiusura{"UnitTrainerPaused", false, false},
                                           caso_chiusura{"UnitTrainerPlaying", false, true},
                                           caso_chiusura{"NetTrainerXorPaused", true, false},
                                           caso_chiusura{"NetTrainerXorPlaying", true, true}),
                         [](const ::testing::TestParamInfo<caso_chiusura>& i) {
                             return std::string(i.param.nome);
                         });

// Without --step the title stays the one the window starts with, the program's name.
TEST(PassoPasso, TitleUntouchedWithoutTheOption) {
    Xvfb x(true);
    Processo p(supporto::programma("net_trainer"));
    ASSERT_TRUE(attendi_rapporto(p, RAPPORTO_RETE, 30)) << p.errori();
    vista_finestra v = attendi_vista([](const vista_finestra& v) { return !v.titolo.empty(); });
    EXPECT_EQ(v.titolo, "net_trainer");
    premi_tasto();
    ASSERT_TRUE(p.attendi(20));
    EXPECT_TRUE(uscito_con_zero(p.stato()));
}

namespace {

// One key in a replay of `epoche` frames, from a position to the one expected.
struct caso_tasto {
    const char* nome;
    int epoche;
    posizione_replay prima;
    int tasto;
    posizione_replay dopo;
};

void PrintTo(const caso_tasto& c, std::ostream* os) { *os << c.nome; }

class DopoTasto : public ::testing::TestWithParam<caso_tasto> {};

constexpr posizione_replay ferma(int k) { return {k, false, false}; }
constexpr posizione_replay in_corsa(int k) { return {k, true, false}; }
constexpr posizione_replay lasciata(int k) { return {k, false, true}; }

}  // namespace

// The table of the keys, without a window: moves, both ends, pages, play and leave.
TEST_P(DopoTasto, MovesAsTheKeysSay) {
    const caso_tasto& c = GetParam();
    posizione_replay p = dopo_tasto(c.prima, c.tasto, c.epoche);
    EXPECT_EQ(p.k, c.dopo.k);
    EXPECT_EQ(p.in_corsa, c.dopo.in_corsa);
    EXPECT_EQ(p.lasciata, c.dopo.lasciata);
}

INSTANTIATE_TEST_SUITE_P(
    PassoPasso, DopoTasto,
    ::testing::Values(caso_tasto{"RightOn", 37, ferma(4), tasti::destra, ferma(5)},
                      caso_tasto{"SpaceOn", 37, ferma(4), tasti::spazio, ferma(5)},
                      caso_tasto{"LeftBack", 37, ferma(4), tasti::sinistra, ferma(3)},
                      caso_tasto{"LeftAtFirst", 37, ferma(0), tasti::sinistra, ferma(0)},
                      caso_tasto{"RightAtLast", 37, ferma(36), tasti::destra, ferma(36)},
                      caso_tasto{"PageAtLeastTen", 37, ferma(4), tasti::pagina_giu, ferma(14)},
                      caso_tasto{"PageATenth", 2326, ferma(4), tasti::pagina_giu, ferma(236)},
                      caso_tasto{"PageBackATenth", 2326, ferma(500), tasti::pagina_su, ferma(268)},
                      caso_tasto{"PageStopsAtLast", 37, ferma(30), tasti::pagina_giu, ferma(36)},
                      caso_tasto{"PageBackStopsAtFirst", 37, ferma(5), tasti::pagina_su, ferma(0)},
                      caso_tasto{"Home", 37, ferma(20), tasti::inizio, ferma(0)},
                      caso_tasto{"End", 37, ferma(20), tasti::fine, ferma(36)},
                      caso_tasto{"PPlays", 37, ferma(20), tasti::p, in_corsa(20)},
                      caso_tasto{"PPauses", 37, in_corsa(20), tasti::p, ferma(20)},
                      caso_tasto{"PAtLastStaysPaused", 37, ferma(36), tasti::p, ferma(36)},
                      caso_tasto{"RightWhilePlaying", 37, in_corsa(20), tasti::destra, in_corsa(21)},
                      caso_tasto{"EndStopsPlay", 37, in_corsa(20), tasti::fine, ferma(36)},
                      caso_tasto{"EnterLeavesOnLast", 37, in_corsa(3), tasti::invio, lasciata(36)},
                      caso_tasto{"EscapeLeaves", 37, ferma(3), tasti::esc, lasciata(36)},
                      caso_tasto{"OtherKeyNothing", 37, in_corsa(3), 1, in_corsa(3)},
                      caso_tasto{"OneFrame", 1, ferma(0), tasti::destra, ferma(0)}),
    [](const ::testing::TestParamInfo<caso_tasto>& i) { return std::string(i.param.nome); });
