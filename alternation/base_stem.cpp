// The dictionary stem of an entry that stores one of its alternate stems:
// the stem alternations run backwards.

#include "alternation/stem_edit.h"
#include "alternation/stem_variants.h"
#include "core/engine_state.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {

namespace {

using namespace stem_edit;

using Marks = std::array<std::string, 6>;

// Whether the stem counts as short: at most two letters, counted after its
// first hyphen when it has one.
bool IsShortStem(std::string_view w) {
    const std::size_t hyphen = w.find('-');
    // Example: a five-letter stem whose first hyphen is at index 1 counts 5 - 1 - 1 = 3 letters,
    // so it is not short. Without a hyphen the whole size counts, so an empty stem is short.
    const std::size_t length = hyphen == std::string_view::npos ? w.size() : w.size() - hyphen - 1;
    return length <= 2;
}

// True when PP is "л" or "н" whatever L is, or when PP and L form one of the listed pairs. A stem
// shorter than three letters has no PP, so it never passes.
bool PairTest1(std::string_view w) {
    const char pp = PP(w);
    const char l = L(w);
    if (pp == Ch("л") || pp == Ch("н")) return true;
    // (PP, L) pairs.
    const std::string_view pairs[] = {W("ск"), W("зк"), W("тк"), W("рк"), W("рг"),
                                      W("рм"), W("дк"), W("дб"), W("тм"), W("см")};
    for (std::string_view pair : pairs) {
        if (pp == pair[0] && l == pair[1]) return true;
    }
    return false;
}

// Same shape as PairTest1 with its own set: "с" before "м", any "л", or "р" before anything but
// "н" and "ц".
bool PairTest2(std::string_view w) {
    const char pp = PP(w);
    const char l = L(w);
    return (pp == Ch("с") && l == Ch("м")) || pp == Ch("л") ||
           (pp == Ch("р") && l != Ch("н") && l != Ch("ц"));
}

// True for "р" before anything but "н", for any "л", or for "н" before anything but "н".
bool PairTest3(std::string_view w) {
    const char pp = PP(w);
    const char l = L(w);
    return (pp == Ch("р") && l != Ch("н")) || pp == Ch("л") || (pp == Ch("н") && l != Ch("н"));
}

// Puts back a dropped fleeting "е": "й" after a vowel, "ь" where the pair
// test holds, otherwise the "е" (or "о") is dropped.
void RestoreDroppedSign(std::string& w, bool (*pairTest)(std::string_view)) {
    // The vowel test runs first, so an "е" after a vowel always becomes "й", even where the pair
    // test would also hold. Any P other than "е", such as "о", falls through and is dropped; DropP
    // does nothing on a one-letter stem.
    if (P(w) == Ch("е") && IsVowel(PP(w))) {
        SetP(w, Ch("й"));
    } else if (P(w) == Ch("е") && pairTest(w)) {
        SetP(w, Ch("ь"));
    } else {
        DropP(w);
    }
}

// Masculine nouns stored with their stem without the fleeting vowel (mark "z").
void MasculineFromShortened(std::string& w, std::int32_t type, char stress) {
    const bool iotated = P(w) == Ch("й") && IsVowel(PP(w));
    switch (type) {
        case 1:
            if (StressA(stress)) {
                if (iotated) {
                    SetP(w, Ch("е"));
                } else {
                    // Insert puts the vowel between P and L. A velar P or a short stem takes "о"
                    // and any other stem takes "е", so a stem ending "кл" comes to end "кол".
                    Insert(w, IsVelar(P(w)) || IsShortStem(w) ? W("о") : W("е"));
                }
            } else if (StressB(stress)) {
                // Undoes FleetingMasculine, which for this type and stress turns "ле" into "ль".
                // Here the "ь" itself becomes the vowel instead of a vowel being inserted.
                if (P(w) == Ch("ь") && PP(w) == Ch("л")) {
                    SetP(w, Ch("е"));
                } else {
                    const bool o = IsVelar(P(w)) || IsShortStem(w) || w == W("посл") ||
                                   w == W("псалм") || w == W("рожн");
                    Insert(w, o ? W("о") : W("е"));
                }
            } else if (StressE(stress)) {
                Insert(w, IsVelar(P(w)) || IsShortStem(w) ? W("о") : W("е"));
            }
            break;
        case 2:
            if (StressA(stress)) {
                if (P(w) == Ch("ь") && PP(w) == Ch("л")) {
                    SetP(w, Ch("е"));
                } else {
                    const bool o = IsVelar(P(w)) && w != W("тигл") && w != W("кегл");
                    Insert(w, o ? W("о") : W("е"));
                }
            } else if (StressB(stress)) {
                // Unlike type 1, a short stem takes "е" here, and so does a stem whose PP is "е"
                // or "и".
                const bool o = !IsShortStem(w) && PP(w) != Ch("е") && PP(w) != Ch("и");
                Insert(w, o ? W("о") : W("е"));
            } else if (StressE(stress)) {
                Insert(w, IsVelar(P(w)) ? W("о") : W("е"));
            }
            break;
        case 3:
            if (StressA(stress)) {
                if (iotated) {
                    SetP(w, Ch("е"));
                } else {
                    Insert(w, IsHissing(P(w)) ? W("е") : W("о"));
                }
            } else if (StressB(stress) || StressD(stress)) {
                // A "й" after a consonant is not iotated, so it keeps its place and gets "о"
                // inserted after it.
                if (iotated || P(w) == Ch("ь")) {
                    SetP(w, Ch("е"));
                } else {
                    Insert(w, W("о"));
                }
            }
            break;
        case 5:
            if (StressA(stress) || StressB(stress)) {
                // FleetingMasculine turns both "е" and "я" after a vowel into "й", so here that
                // "й" always comes back as "е".
                if (iotated || (P(w) == Ch("ь") && PP(w) == Ch("л"))) {
                    SetP(w, Ch("е"));
                } else {
                    Insert(w, W("е"));
                }
            }
            break;
        case 6:
            if (L(w) == Ch("ь")) SetL(w, Ch("е"));
            break;
        default:
            break;
    }
}

// Feminine nouns ("ж", "мо-жо", "жо") stored with the fleeting vowel.
void FeminineFromLengthened(std::string& w, std::int32_t type, char stress, const Marks& marks) {
    switch (type) {
        case 1:
        case 3:
        case 5:
            RestoreDroppedSign(w, PairTest1);
            break;
        case 2:
            if (StressB(stress)) {
                // With stress b and no "@" the stem stays as it is. This matches FleetingFeminine,
                // which inserts "е" for stress b only under "@".
                if (HasMarkIn(marks, "@")) DropP(w);
            } else {
                RestoreDroppedSign(w, PairTest1);
            }
            break;
        case 6:
            // Reverses FleetingFeminine type 6, which drops L and appends "ий" or "ей". The listed
            // stem drops only its "и", giving "вай"; every other stem replaces its two-letter
            // ending with "ь".
            if (w == W("ваий")) {
                DropP(w);
            } else {
                ReplaceLast(w, 2, W("ь"));  // статей -> стать
            }
            break;
        case 8:
            Insert(w, W("о"));
            break;
        default:
            break;
    }
}

// Neuter nouns ("с", "со") stored with the fleeting vowel.
void NeuterFromLengthened(std::string& w, std::int32_t type) {
    switch (type) {
        case 1:
        case 3:
        case 5:
            // Tested before the general rule, so a stem with "я" then "и" before L turns the "и"
            // into "й" instead of dropping it.
            if (PP(w) == Ch("я") && P(w) == Ch("и")) {
                SetP(w, Ch("й"));  // яиц -> яйц
            } else {
                RestoreDroppedSign(w, PairTest2);
            }
            break;
        case 6:
            ReplaceLast(w, 2, W("ь"));
            break;
        default:
            break;
    }
}

// Nouns with mark "^" of type 3 ("енок", "онок", "еночек", "оночек").
void CaretNounType3(std::string& w, const Marks& marks) {
    // Each block tests the stem left by the blocks before it. A rebuilt ending ("енок", "онок",
    // "еночек" or "оночек") matches none of the later tests, so at most one rewrite happens. The
    // endings matched are the ones CaretNoun appends.
    if (HasMarkIn(marks, "z")) {
        if (EndsWith(w, W("ят"))) ReplaceLast(w, 2, W("енок"));
        if (EndsWith(w, W("ат"))) ReplaceLast(w, 2, W("онок"));
        if (EndsWith(w, W("атк"))) ReplaceLast(w, 3, W("оночек"));
        if (EndsWith(w, W("ятк"))) ReplaceLast(w, 3, W("еночек"));
    }
    if (HasMarkIn(marks, "y")) {
        if (EndsWith(w, W("енк"))) ReplaceLast(w, 3, W("енок"));
        if (EndsWith(w, W("онк"))) ReplaceLast(w, 3, W("онок"));
        if (EndsWith(w, W("оночк"))) ReplaceLast(w, 5, W("оночек"));
        if (EndsWith(w, W("еночк"))) ReplaceLast(w, 5, W("еночек"));
    }
    if (HasMarkIn(marks, "x")) {
        if (EndsWith(w, W("яток"))) ReplaceLast(w, 4, W("еночек"));
        if (EndsWith(w, W("аток"))) ReplaceLast(w, 4, W("оночек"));
    }
}

// Verb types 4..6: the infinitive stem from the alternated present stem.
void VerbConsonantBack(std::string& w, std::int32_t type, const Marks& marks) {
    auto has = [&marks](std::string_view sign) { return HasMarkIn(marks, sign); };
    // Needs both "Ж" and "x". Such a stem gets the vowel and the reversal below and, at the end,
    // loses its PP.
    const bool yotaRoot = has(W("Ж")) && has("x");
    if (has("z") || has("w") || yotaRoot) {
        // The infinitive vowel.
        if (type == 4) {
            Append(w, W("и"));
        } else if (type == 5) {
            Append(w, has(W("А")) ? W("а") : has(W("Я")) ? W("я") : W("е"));
        } else {
            Append(w, IsVowel(L(w)) ? W("я") : W("а"));
        }
        // This return also skips the "y" step and the PP drop below. It matches VerbStems, which
        // leaves type 6 under "^" without consonant alternation.
        if ((type == 6 && has("^")) || has("w")) return;
        // любли -> люби
        if (OneOf(PP(w), W("бвмпф")) && P(w) == Ch("л")) DropP(w);
        // The consonant before the vowel reverts.
        const char p = P(w);
        if (p == Ch("ж")) {
            // AlternateVerbConsonant turns each of "г", "д" and "з" into "ж". Here "Q" picks "г",
            // "S" picks "з", and otherwise "д".
            SetP(w, has("Q") ? Ch("г") : has("S") ? Ch("з") : Ch("д"));
        } else if (p == Ch("ч")) {
            SetP(w, has("S") ? Ch("к") : Ch("т"));
        } else if (p == Ch("ш")) {
            SetP(w, has("S") ? Ch("с") : Ch("х"));
        } else if (p == Ch("щ")) {
            // Under "Q" the "щ" goes back to a single "т". Otherwise it splits into "с" plus "т",
            // or "с" plus "к" under "S", with the new letter placed between "с" and the vowel.
            if (has("Q")) {
                SetP(w, Ch("т"));
            } else {
                SetP(w, Ch("с"));
                Insert(w, has("S") ? W("к") : W("т"));  // чищи -> чисти
            }
        }
    }
    if (has("y") && (type == 4 || type == 5)) {
        Append(w, type == 4 ? W("и") : has(W("А")) ? W("а") : W("е"));
    }
    if (yotaRoot) DropPP(w);  // освобожди -> освободи
}

// Verb stems ("св", "нсв", "св-нсв").
void VerbFromVariant(std::string& w, std::int32_t type, const Marks& marks) {
    auto has = [&marks](std::string_view sign) { return HasMarkIn(marks, sign); };
    const bool zw = has("z") || has("w");
    switch (type) {
        case 2:
            if (zw) {
                // Computed before DropL: a last "ю" or a hissing P gives "ева". Example: "ночу"
                // has the hissing P "ч", so it becomes "ночева".
                const bool e = L(w) == Ch("ю") || IsHissing(P(w));
                DropL(w);
                Append(w, e ? W("ева") : W("ова"));  // рису -> рисова, вою -> воева
            }
            // Undoes VerbStems setting PP of b to "о" under "О". When "z" or "w" ran first, it
            // acts on the freshly appended ending.
            if (has("y")) SetPP(w, Ch("е"));  // воова -> воева
            break;
        case 3:
            if (zw) Append(w, W("у"));
            if (has("y")) Append(w, W("ну"));
            break;
        case 4:
        case 5:
        case 6:
            VerbConsonantBack(w, type, marks);
            break;
        case 7:
            if (zw) {
                // RemarkLetter gives ' ' when the remark has no "(+x+)" group; RebuildBaseStem has
                // already made this entry's remark current.
                if (RemarkLetter() == ' ' && L(w) == Ch("т")) {
                    DropL(w);  // раст -> рас
                } else {
                    SetL(w, Ch("с"));  // вед -> вес
                }
            }
            if (has("y")) Append(w, W("с"));
            break;
        case 8:
            DropL(w);
            break;
        case 9:
            if (zw) {
                Insert(w, W("е"));
                Append(w, W("е"));  // тр -> тере
            }
            if (has("y")) Append(w, W("е"));
            break;
        case 10:
            Append(w, W("о"));
            break;
        case 11:
            if (zw || has("y")) SetL(w, Ch("и"));
            break;
        case 12:
            if (L(w) == Ch("о")) SetL(w, Ch("ы"));
            break;
        case 13:
            Append(w, W("ва"));
            break;
        case 14:
            // Undoes VerbStems type 14, testing in this order: "емл" first, then L "н", then PP
            // "н".
            if (EndsWith(w, W("емл"))) {
                ReplaceLast(w, 3, W("я"));  // внемл -> вня
            } else if (L(w) == Ch("н")) {
                SetL(w, IsHissing(P(w)) ? Ch("а") : Ch("я"));  // жн -> жа, мн -> мя
            } else if (PP(w) == Ch("н")) {
                ReplaceLast(w, 2, W("я"));  // сним -> сня
            } else {
                // пойм -> поня, прим -> приня
                ReplaceLast(w, P(w) == Ch("й") ? 2 : 1, W("ня"));
            }
            break;
        case 15:
        case 16:
            DropL(w);
            break;
        default:
            break;
    }
}

}  // namespace

std::string RebuildBaseStem(std::string_view stem, std::string_view mark, std::int32_t typeNumber,
                            std::string_view stress, const std::array<std::string, 6>& marks,
                            std::string_view remark) {
    // Set before anything else, since VerbFromVariant reads the remark through RemarkLetter.
    MakeCurrentRemark(remark);
    std::string w = Cut(stem, kStemCapacity);
    auto has = [&marks](std::string_view sign) { return HasMarkIn(marks, sign); };
    // Without "z", "y", "x" or "w" among the marks, the stem comes back unchanged apart from the
    // cut to kStemCapacity.
    if (!has("z") && !has("y") && !has("x") && !has("w")) return w;

    const std::string markText = Cut(mark, kMarkLettersUsed);
    const std::string_view m = markText;
    const char stressLetter = static_cast<char>(LetterAt(stress, 1));

    // Fleeting vowel.
    if (has("*")) {
        if (m == W("м") || m == W("мо")) {
            if (has("z")) {
                MasculineFromShortened(w, typeNumber, stressLetter);
            } else {
                SetP(w, Ch("о"));  // кружек -> кружок
            }
        }
        if ((m == W("ж") || m == W("мо-жо") || m == W("жо")) && !has("2")) {
            FeminineFromLengthened(w, typeNumber, stressLetter, marks);
        }
        if ((m == W("с") || m == W("со")) && !has("2")) {
            NeuterFromLengthened(w, typeNumber);
        }
        if (m == W("п") && !has("1") && !has("2")) {
            if (has("y")) {
                SetL(w, Ch("к"));
            } else {
                RestoreDroppedSign(w, PairTest3);
            }
        }
        if (m == W("п") && (has("1") || has("2"))) {
            // ComputeStemVariants drops L for these adjectives; here "н" is always appended,
            // whatever letter was dropped.
            Append(w, W("н"));
        }
    }

    // Velar adjectives: the comparative stem back to the velar.
    if (m == W("п") && typeNumber == 3 && !has("*")) {
        const char l = L(w);
        if (l == Ch("ж")) SetL(w, Ch("г"));
        if (l == Ch("ч")) SetL(w, Ch("к"));
        if (l == Ch("ш")) SetL(w, Ch("х"));
    }

    if (has("^")) {
        if (m == W("м") || m == W("мо")) {
            if (typeNumber == 1) {
                Append(w, W("ин"));
            } else if (typeNumber == 3) {
                CaretNounType3(w, marks);
            }
        } else if (m == W("с")) {
            DropLast(w, 2);
        }
    }

    // Pronouns with a fleeting vowel.
    if ((m == W("мс") || m == W("мс-п")) && has("*")) {
        if (typeNumber == 2) {
            Insert(w, W("е"));
        } else if (typeNumber == 6) {
            SetL(w, stressLetter == 'a' ? Ch("и") : Ch("е"));
        }
    }

    if (m == W("св") || m == W("нсв") || m == W("св-нсв")) {
        VerbFromVariant(w, typeNumber, marks);
    }

    // Cut again so the result never exceeds kStemCapacity, as on the early return.
    return Cut(w, kStemCapacity);
}

}  // namespace lexova
