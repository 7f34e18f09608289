#include "files/fotogrammi_su_file.h"

#include <allegro.h>
#include <gif_lib.h>
#include <png.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The colours of the palette's 256 entries as the window shows them, 8 bits each.
struct colore_rgb {
    unsigned char r, g, b;
};

colore_rgb colore_di(int indice) {
    return colore_rgb{static_cast<unsigned char>(getr8(indice)), static_cast<unsigned char>(getg8(indice)),
                      static_cast<unsigned char>(getb8(indice))};
}

}  // namespace

void scrivi_png(file_intero* f, BITMAP* fotogramma) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(fotogramma->w);
    png.height = static_cast<png_uint_32>(fotogramma->h);
    png.format = PNG_FORMAT_RGB_COLORMAP;
    png.colormap_entries = PAL_SIZE;
    std::vector<unsigned char> tavolozza;
    for (int i = 0; i < PAL_SIZE; i++) {
        colore_rgb c = colore_di(i);
        tavolozza.insert(tavolozza.end(), {c.r, c.g, c.b});
    }
    std::vector<unsigned char> indici;
    for (int r = 0; r < fotogramma->h; r++)
        indici.insert(indici.end(), fotogramma->line[r], fotogramma->line[r] + fotogramma->w);
    // Asked first for its size, the PNG is then made in memory and written at once.
    png_alloc_size_t lunghezza = 0;
    std::vector<unsigned char> dati;
    bool fatto = png_image_write_to_memory(&png, nullptr, &lunghezza, 0, indici.data(), fotogramma->w,
                                           tavolozza.data()) != 0;
    if (fatto) {
        dati.resize(lunghezza);
        fatto = png_image_write_to_memory(&png, dati.data(), &lunghezza, 0, indici.data(), fotogramma->w,
                                          tavolozza.data()) != 0;
    }
    png_image_free(&png);
    if (!fatto) {
        if (f->errore == 0) f->errore = ENOMEM;
        return;
    }
    scrivi_nel_file(f, dati.data(), lunghezza);
}

struct film_gif {
    file_intero* file;
    GifFileType* gif;
    int larghezza;
    int altezza;
    // The frame before, as the viewer shows it, to find what the next one changes.
    std::vector<unsigned char> mostrato;
    bool vuoto;
    // The film's own small colour table: the code of each palette index the first frame uses
    // (-1 for the others) and the code kept for a transparent pixel. Fewer colours, shorter codes.
    std::vector<int> codice;
    int trasparente;
};

namespace {

int scrivi_gif_dati(GifFileType* gif, const GifByteType* dati, int n) {
    scrivi_nel_file(static_cast<file_intero*>(gif->UserData), dati, static_cast<std::size_t>(n));
    return n;
}

// A giflib failure that is not the file's own (those are kept by scrivi_gif_dati): memory.
void fallito(film_gif* film, int esito) {
    if (esito == GIF_ERROR && film->file->errore == 0) film->file->errore = ENOMEM;
}

// The smallest rectangle that holds every pixel in which the frame differs from the one shown;
// an empty one when none does.
struct riquadro {
    int colonna, riga, larghezza, altezza;
};

riquadro cambiato(const film_gif* film, BITMAP* b) {
    int sinistra = film->larghezza, destra = -1, alto = film->altezza, basso = -1;
    auto larghezza = static_cast<std::size_t>(film->larghezza);
    for (int r = 0; r < film->altezza; r++) {
        const unsigned char* prima = &film->mostrato[static_cast<std::size_t>(r) * larghezza];
        const unsigned char* ora = b->line[r];
        if (std::memcmp(prima, ora, larghezza) == 0) continue;
        int k = 0;
        while (prima[k] == ora[k]) k++;
        int j = film->larghezza - 1;
        while (prima[j] == ora[j]) j--;
        sinistra = std::min(sinistra, k);
        destra = std::max(destra, j);
        alto = std::min(alto, r);
        basso = std::max(basso, r);
    }
    if (destra < 0) return riquadro{0, 0, 0, 0};
    return riquadro{sinistra, alto, destra - sinistra + 1, basso - alto + 1};
}

// Calls `fa(indice)` for every pixel of the rectangle that differs from the frame shown (every
// pixel of the first frame).
template <typename F>
void per_ogni_cambiato(const film_gif* film, BITMAP* b, riquadro q, F fa) {
    for (int r = q.riga; r < q.riga + q.altezza; r++) {
        const unsigned char* prima =
            &film->mostrato[static_cast<std::size_t>(r) * static_cast<std::size_t>(film->larghezza)];
        for (int k = q.colonna; k < q.colonna + q.larghezza; k++) {
            if (film->vuoto || b->line[r][k] != prima[k]) fa(b->line[r][k]);
        }
    }
}

// The film's colour table from its first frame: its colours, then one more for transparency, in
// a table of the smallest size that GIF allows.
ColorMapObject* tavolozza_del_film(film_gif* film, BITMAP* b) {
    film->codice.assign(PAL_SIZE, -1);
    std::vector<int> indici;
    per_ogni_cambiato(film, b, riquadro{0, 0, film->larghezza, film->altezza}, [&](int i) {
        if (film->codice[static_cast<std::size_t>(i)] < 0) {
            film->codice[static_cast<std::size_t>(i)] = static_cast<int>(indici.size());
            indici.push_back(i);
        }
    });
    film->trasparente = static_cast<int>(indici.size());
    int voci = 2;
    while (voci < film->trasparente + 1) voci *= 2;
    ColorMapObject* tavolozza = GifMakeMapObject(voci, nullptr);
    for (int c = 0; c < voci && tavolozza != nullptr; c++) {
        colore_rgb rgb = colore_di(c < film->trasparente ? indici[static_cast<std::size_t>(c)] : 0);
        tavolozza->Colors[c] = GifColorType{rgb.r, rgb.g, rgb.b};
    }
    return tavolozza;
}

// For a frame with a colour that the film's table lacks: the whole palette as its own table, and
// an index no changed pixel takes for the unchanged ones.
ColorMapObject* tavolozza_intera(const film_gif* film, BITMAP* b, riquadro q, int* trasparente) {
    std::vector<bool> usato(PAL_SIZE, false);
    per_ogni_cambiato(film, b, q, [&](int i) { usato[static_cast<std::size_t>(i)] = true; });
    *trasparente = 0;
    while (*trasparente < PAL_SIZE - 1 && usato[static_cast<std::size_t>(*trasparente)]) (*trasparente)++;
    ColorMapObject* tavolozza = GifMakeMapObject(PAL_SIZE, nullptr);
    for (int i = 0; i < PAL_SIZE && tavolozza != nullptr; i++) {
        colore_rgb c = colore_di(i);
        tavolozza->Colors[i] = GifColorType{c.r, c.g, c.b};
    }
    return tavolozza;
}

bool nella_tavolozza(const film_gif* film, BITMAP* b, riquadro q) {
    bool tutti = true;
    per_ogni_cambiato(film, b, q,
                      [&](int i) { tutti = tutti && film->codice[static_cast<std::size_t>(i)] >= 0; });
    return tutti;
}

}  // namespace

film_gif* inizia_film(file_intero* f, int larghezza, int altezza) {
    int errore = 0;
    GifFileType* gif = EGifOpen(f, scrivi_gif_dati, &errore);
    if (gif == nullptr) {
        if (f->errore == 0) f->errore = ENOMEM;
        return nullptr;
    }
    // Without a looping extension the film is played once and stays on its last frame.
    EGifSetGifVersion(gif, true);
    film_gif* film = new film_gif{f, gif, larghezza, altezza, {}, true, {}, 0};
    film->mostrato.assign(static_cast<std::size_t>(larghezza) * static_cast<std::size_t>(altezza), 0);
    return film;
}

void aggiungi_al_film(film_gif* film, BITMAP* fotogramma, int centesimi) {
    if (film == nullptr || film->file->errore != 0) return;
    riquadro q{0, 0, film->larghezza, film->altezza};
    ColorMapObject* propria = nullptr;
    int trasparente = NO_TRANSPARENT_COLOR;
    if (film->vuoto) {
        // The screen and its colours come with the first frame.
        ColorMapObject* tavolozza = tavolozza_del_film(film, fotogramma);
        if (tavolozza == nullptr) {
            fallito(film, GIF_ERROR);
            return;
        }
        fallito(film, EGifPutScreenDesc(film->gif, film->larghezza, film->altezza, 8, 0, tavolozza));
        GifFreeMapObject(tavolozza);
    } else {
        q = cambiato(film, fotogramma);
        // A frame that changes nothing still takes its time: one transparent pixel.
        if (q.larghezza == 0) q = riquadro{0, 0, 1, 1};
        trasparente = film->trasparente;
        if (!nella_tavolozza(film, fotogramma, q))
            propria = tavolozza_intera(film, fotogramma, q, &trasparente);
    }
    GraphicsControlBlock controllo = {DISPOSE_DO_NOT, false, centesimi, trasparente};
    GifByteType estensione[4];
    std::size_t lunghezza = EGifGCBToExtension(&controllo, estensione);
    fallito(film,
            EGifPutExtension(film->gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(lunghezza), estensione));
    fallito(film, EGifPutImageDesc(film->gif, q.colonna, q.riga, q.larghezza, q.altezza, false, propria));
    std::vector<GifPixelType> riga(static_cast<std::size_t>(q.larghezza));
    for (int r = q.riga; r < q.riga + q.altezza && film->file->errore == 0; r++) {
        unsigned char* prima =
            &film->mostrato[static_cast<std::size_t>(r) * static_cast<std::size_t>(film->larghezza)];
        for (int k = 0; k < q.larghezza; k++) {
            unsigned char nuovo = fotogramma->line[r][q.colonna + k];
            int codice = propria != nullptr ? nuovo : film->codice[nuovo];
            bool uguale = !film->vuoto && nuovo == prima[q.colonna + k];
            riga[static_cast<std::size_t>(k)] = static_cast<GifPixelType>(uguale ? trasparente : codice);
            prima[q.colonna + k] = nuovo;
        }
        fallito(film, EGifPutLine(film->gif, riga.data(), q.larghezza));
    }
    GifFreeMapObject(propria);
    // giflib keeps its own copy of a frame's colour table until the next frame that has one, and
    // forgets it without freeing when the next frame has none: it is freed here, with its frame.
    GifFreeMapObject(film->gif->Image.ColorMap);
    film->gif->Image.ColorMap = nullptr;
    film->vuoto = false;
}

void chiudi_film(film_gif* film) {
    if (film == nullptr) return;
    int errore = 0;
    fallito(film, EGifCloseFile(film->gif, &errore));
    delete film;
}
