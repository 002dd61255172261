#include "disambiguation/line_ranker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "text/ascansi.h"

namespace lexova {

bool EndsSentence(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    if (end == 0) return true;
    // Closing quotes and brackets: " ' ) ] » ”
    auto closing = [](unsigned char c) {
        return c == '"' || c == '\'' || c == ')' || c == ']' || c == 0xBB || c == 0x94;
    };
    while (end > 0 && closing(static_cast<unsigned char>(line[end - 1]))) --end;
    if (end == 0) return false;
    const auto last = static_cast<unsigned char>(line[end - 1]);
    return last == '.' || last == '!' || last == '?' || last == 0x85;
}

std::string ProbabilityText(float probability) {
    long tenThousandths = std::lround(static_cast<double>(probability) * 10000.0);
    tenThousandths = std::clamp(tenThousandths, 0L, 10000L);
    std::string digits = std::to_string(tenThousandths % 10000);
    return std::to_string(tenThousandths / 10000) + "." + std::string(4 - digits.size(), '0') +
           digits;
}

LineRanker::LineRanker(std::shared_ptr<const DisambiguationModel> model,
                       const RankOptions& options, bool lemmaIsParticiple, int style,
                       std::size_t slots)
    : model_(std::move(model)),
      options_(options),
      lemmaIsParticiple_(lemmaIsParticiple),
      style_(style),
      slots_(std::bit_ceil(std::max<std::size_t>(slots, 1))) {}

std::shared_ptr<const LineRanker::Word> LineRanker::Lookup(const std::string& token) {
    std::string lower = token;
    LowerRussian(lower);
    std::shared_ptr<const Word>& slot =
        slots_[static_cast<std::size_t>(HashText(lower)) & (slots_.size() - 1)];
    if (slot && slot->lower == lower) return slot;

    auto word = std::make_shared<Word>();
    word->lower = std::move(lower);
    word->found = ReadWord(token, lemmaIsParticiple_, style_, word->readings);
    if (word->found && !word->readings.empty()) {
        for (const WordReading& reading : word->readings) {
            word->keys.push_back(KeysOfReading(reading.wordClass, reading.features, reading.lemma));
            word->keys.back().lemmaBucket = model_->LemmaBucket(word->keys.back().lemma);
        }
        word->token = KeysOfTokenText(TokenKind::Word, word->lower, word->keys);
        if (word->keys.size() > 1)
            for (const ReadingKeys& keys : word->keys)
                word->staticScores.push_back(model_->StaticScore(word->token, keys));
        word->staticScores.resize(word->keys.size(), 0.0f);
    }
    slot = word;
    return slot;
}

std::size_t LineRanker::AddWord(const std::string& token) {
    if (finished_) {
        pending_.clear();
        wordTokens_.clear();
        finished_ = false;
    }
    std::shared_ptr<const Word> word = Lookup(token);
    if (!word->found) return kNoWord;
    Pending pending;
    pending.text = token;
    if (word->readings.empty()) {
        pending.pseudo = KeysOfToken(TokenKind::Unknown, token);
        pending.keys = KeysOfTokenText(TokenKind::Unknown, token, {&pending.pseudo, 1});
    } else {
        pending.keys = word->token;
        pending.keys.shape = ShapeOf(TokenKind::Word, token);
    }
    pending.word = std::move(word);
    pending_.push_back(std::move(pending));
    wordTokens_.push_back(pending_.size() - 1);
    return wordTokens_.size() - 1;
}

void LineRanker::AddToken(TokenKind kind, const std::string& token) {
    if (finished_) {
        pending_.clear();
        wordTokens_.clear();
        finished_ = false;
    }
    Pending pending;
    pending.text = token;
    pending.pseudo = KeysOfToken(kind, token);
    pending.keys = KeysOfTokenText(kind, token, {&pending.pseudo, 1});
    pending_.push_back(std::move(pending));
}

void LineRanker::Finish() {
    line_.Clear();
    bool ambiguous = false;
    for (const Pending& pending : pending_) {
        if (pending.word && !pending.word->readings.empty()) {
            line_.Add(pending.keys, pending.word->keys, pending.word->staticScores);
            ambiguous = ambiguous || pending.word->keys.size() > 1;
        } else {
            line_.Add(pending.keys, {&pending.pseudo, 1}, {});
        }
    }
    // The probability of every reading of the line (1 for a token's only one).
    probabilities_.assign(line_.readings.size(), 1.0f);
    if (ambiguous) {
        model_->Score(line_, lattice_, chain_);
        lattice_.Marginals(model_->Scale(), chainProbabilities_);
        for (std::size_t k = 0; k < chain_.size(); ++k)
            std::copy_n(chainProbabilities_.begin() + static_cast<std::ptrdiff_t>(lattice_.First(k)),
                        lattice_.Readings(k),
                        probabilities_.begin() + line_.readingStart[chain_[k]]);
    }

    wordLines_.resize(wordTokens_.size());
    ranked_.resize(wordTokens_.size());
    for (std::size_t w = 0; w < wordTokens_.size(); ++w) {
        const std::size_t t = wordTokens_[w];
        const Pending& pending = pending_[t];
        const std::vector<WordReading>& readings = pending.word->readings;
        std::vector<Ranked>& ranked = ranked_[w];
        ranked.clear();
        for (std::size_t r = 0; r < readings.size(); ++r)
            ranked.push_back({&readings[r], probabilities_[line_.readingStart[t] + r]});
        if (options_.best || options_.ranked)
            std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
                return a.probability > b.probability;
            });

        std::string& line = wordLines_[w];
        line = pending.text;
        const std::size_t shown = options_.best ? std::min<std::size_t>(ranked.size(), 1) : ranked.size();
        for (std::size_t r = 0; r < shown; ++r) {
            line += ' ';
            line += ranked[r].reading->text;
            if (options_.scores) {
                line += ' ';
                line += ProbabilityText(ranked[r].probability);
            }
        }
        if (options_.trailingBlank) line += ' ';
    }
    finished_ = true;
}

std::vector<LineRanker::Ranked> LineRanker::RankedReadings(std::size_t index) const {
    std::vector<Ranked> ranked = ranked_[index];
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.probability > b.probability;
    });
    return ranked;
}

}  // namespace lexova
