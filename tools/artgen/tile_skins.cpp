#include "tile_skins.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Warm wood: planks run across the tile, and their grain wobbles a little so it reads as wood
// rather than stripes.
TileLook woodLook() {
    return {
        [](float u, float v) {
            const float grain =
                0.5f + 0.5f * std::sin(kTau * (v * 6.5f + 0.18f * std::sin(kTau * (u * 0.9f + v))));
            return mix(mix(rgb(0xFAEBD0), rgb(0xEDCD9C), v), rgb(0xC48D52), 0.14f * std::pow(grain, 6.0f));
        },
        rgb(0xB07A45),
        rgb(0x7A4B24),
        rgb(0xFFF4DE, 0.8f),
        rgb(0x8A5A2E, 0.6f),
        rgb(0x5A3515, 0.28f),
    };
}

TileLook leafLook() {
    return {
        [](float, float v) { return mix(rgb(0xF7FFEF), rgb(0xD8F0C2), v); },
        rgb(0x9CCB7A),
        rgb(0x5F9444),
        rgb(0xFFFFFF, 0.9f),
        rgb(0x79A35E, 0.55f),
        rgb(0x34521F, 0.25f),
    };
}

TileLook seaLook() {
    return {
        [](float, float v) { return mix(rgb(0xF4FBFF), rgb(0xCFE8FA), v); },
        rgb(0x80B8E2),
        rgb(0x457DB4),
        rgb(0xFFFFFF, 0.9f),
        rgb(0x6A9CC9, 0.55f),
        rgb(0x1F446B, 0.25f),
    };
}

struct Speck {
    float u, v, radius;
};

// A few faint stars in the corners, where the emoji leaves the face bare.
constexpr Speck kSpecks[] = {{0.14f, 0.17f, 0.022f}, {0.86f, 0.13f, 0.016f}, {0.1f, 0.8f, 0.016f},
                             {0.88f, 0.86f, 0.02f},  {0.5f, 0.07f, 0.012f},  {0.93f, 0.5f, 0.012f}};

// Deep violet night with a light rim; the emoji stands on a soft glow instead of a shadow.
TileLook nightLook() {
    return {
        [](float u, float v) {
            const float d = std::hypot(u - 0.4f, v - 0.32f) / 0.95f;
            Color c = mix(mix(rgb(0x6A4AC2), rgb(0x3B2380), std::min(d * 1.6f, 1.0f)), rgb(0x241250),
                          std::clamp(d * 1.6f - 1.0f, 0.0f, 1.0f));
            for (const Speck& s : kSpecks) {
                const float glow = std::clamp(1.0f - std::hypot(u - s.u, v - s.v) / s.radius, 0.0f, 1.0f);
                c = mix(c, rgb(0xFFF6D8), 0.8f * glow);
            }
            return c;
        },
        rgb(0x2A1763),
        rgb(0x140A36),
        rgb(0xE6DCFF, 0.45f),
        rgb(0xD8CCFF, 0.9f),
        rgb(0xCDB8FF, 0.35f),
    };
}

// One row per type. Left unformatted: the formatter counts an emoji's bytes, not its width, and
// would push every comment far to the right.
// clang-format off
constexpr std::array<const char*, kTileTypes> kClassic = {
    "🍎",  // 00 red apple
    "🍌",  // 01 banana
    "🍇",  // 02 grapes
    "🍉",  // 03 watermelon
    "🍍",  // 04 pineapple
    "🍐",  // 05 pear
    "🥕",  // 06 carrot
    "🪁",  // 07 kite
    "🍩",  // 08 doughnut
    "🍦",  // 09 soft ice cream
    "🧁",  // 10 cupcake
    "🍭",  // 11 lollipop
    "🍬",  // 12 sweet
    "🍫",  // 13 chocolate bar
    "🍯",  // 14 honey pot
    "🍿",  // 15 popcorn
    "🥐",  // 16 croissant
    "🍕",  // 17 pizza
    "☕",  // 18 hot drink
    "☂️",  // 19 umbrella
    "🔑",  // 20 key
    "💡",  // 21 light bulb
    "🎁",  // 22 present
    "🎩",  // 23 top hat
    "🧸",  // 24 teddy bear
    "⚽",  // 25 football
    "🎲",  // 26 die
    "👑",  // 27 crown
    "💎",  // 28 gem
    "🧦",  // 29 socks
    "👟",  // 30 trainer
    "✂️",  // 31 scissors
    "📚",  // 32 books
    "🧩",  // 33 puzzle piece
};

constexpr std::array<const char*, kTileTypes> kAnimals = {
    "🐶",  // 00 dog
    "🐱",  // 01 cat
    "🐭",  // 02 mouse
    "🐰",  // 03 rabbit
    "🦊",  // 04 fox
    "🐻",  // 05 bear
    "🐼",  // 06 panda
    "🦁",  // 07 lion
    "🐮",  // 08 cow
    "🐷",  // 09 pig
    "🐸",  // 10 frog
    "🐵",  // 11 monkey
    "🐔",  // 12 hen
    "🦚",  // 13 peacock
    "🐤",  // 14 chick
    "🐊",  // 15 crocodile
    "🦄",  // 16 unicorn
    "🦫",  // 17 beaver
    "🐺",  // 18 wolf
    "🦓",  // 19 zebra
    "🦒",  // 20 giraffe
    "🐘",  // 21 elephant
    "🦔",  // 22 hedgehog
    "🦩",  // 23 flamingo
    "🦜",  // 24 parrot
    "🦖",  // 25 dinosaur
    "🐑",  // 26 sheep
    "🦆",  // 27 duck
    "🦅",  // 28 eagle
    "🦨",  // 29 skunk
    "🦢",  // 30 swan
    "🐍",  // 31 snake
    "🦍",  // 32 gorilla
    "🦌",  // 33 deer
};

constexpr std::array<const char*, kTileTypes> kGarden = {
    "🌸",  // 00 cherry blossom
    "🌻",  // 01 sunflower
    "🌹",  // 02 rose
    "🌈",  // 03 rainbow
    "🪺",  // 04 nest with eggs
    "🪻",  // 05 hyacinth
    "🐦",  // 06 bluebird
    "💐",  // 07 bouquet
    "🍀",  // 08 four-leaf clover
    "🌵",  // 09 cactus
    "🌱",  // 10 seedling
    "🌳",  // 11 tree
    "🌲",  // 12 fir
    "🌴",  // 13 palm
    "🍄",  // 14 toadstool
    "🍁",  // 15 maple leaf
    "🧄",  // 16 garlic
    "🪴",  // 17 potted plant
    "🐝",  // 18 bee
    "🐞",  // 19 ladybird
    "🦋",  // 20 butterfly
    "🐛",  // 21 caterpillar
    "🐌",  // 22 snail
    "🐜",  // 23 ant
    "💧",  // 24 drop of water
    "🐇",  // 25 bunny
    "🪲",  // 26 beetle
    "⛲",  // 27 fountain
    "🏡",  // 28 cottage
    "🌽",  // 29 corn
    "🥔",  // 30 potato
    "🍆",  // 31 aubergine
    "🎃",  // 32 pumpkin
    "🌶️",  // 33 chilli
};

constexpr std::array<const char*, kTileTypes> kOcean = {
    "🐙",  // 00 octopus
    "🩴",  // 01 flip-flop
    "🦀",  // 02 crab
    "🔱",  // 03 trident
    "🦐",  // 04 shrimp
    "🐠",  // 05 tropical fish
    "🪣",  // 06 bucket
    "🐡",  // 07 blowfish
    "🦈",  // 08 shark
    "🐬",  // 09 dolphin
    "🐳",  // 10 whale
    "🦭",  // 11 seal
    "🐚",  // 12 shell
    "🪸",  // 13 coral
    "🩱",  // 14 swimsuit
    "🦪",  // 15 oyster
    "⚓",  // 16 anchor
    "⛵",  // 17 sailing boat
    "🚢",  // 18 ship
    "🛶",  // 19 canoe
    "🏝️",  // 20 island
    "🌊",  // 21 wave
    "🧜‍♀️",  // 22 mermaid
    "🗺️",  // 23 map
    "🐧",  // 24 penguin
    "🤿",  // 25 diving mask
    "🎣",  // 26 fishing rod
    "🛟",  // 27 lifebuoy
    "🥥",  // 28 coconut
    "⛱️",  // 29 beach umbrella
    "🚤",  // 30 speedboat
    "🏴‍☠️",  // 31 pirate flag
    "🫧",  // 32 bubbles
    "🐢",  // 33 turtle
};

constexpr std::array<const char*, kTileTypes> kNight = {
    "🌙",  // 00 crescent moon
    "🌕",  // 01 full moon
    "🌞",  // 02 sun
    "⭐",  // 03 star
    "🧞",  // 04 genie
    "✨",  // 05 sparkles
    "🔥",  // 06 fire
    "🪂",  // 07 parachute
    "🪐",  // 08 ringed planet
    "🌍",  // 09 earth
    "🚀",  // 10 rocket
    "🛸",  // 11 flying saucer
    "🛰️",  // 12 satellite
    "👽",  // 13 alien
    "🛏️",  // 14 bed
    "🤖",  // 15 robot
    "🧑‍🚀",  // 16 astronaut
    "☄️",  // 17 comet
    "🔭",  // 18 telescope
    "🦉",  // 19 owl
    "🦇",  // 20 bat
    "🕯️",  // 21 candle
    "🏮",  // 22 lantern
    "🔮",  // 23 crystal ball
    "⚡",  // 24 lightning
    "❄️",  // 25 snowflake
    "☁️",  // 26 cloud
    "🐉",  // 27 dragon
    "⏳",  // 28 hourglass
    "🕰️",  // 29 mantel clock
    "⛄",  // 30 snowman
    "💤",  // 31 sleep
    "🌋",  // 32 volcano
    "🎡",  // 33 big wheel
};
// clang-format on

}  // namespace

std::vector<TileSkin> tileSkins() {
    return {
        {"Classic", creamLook(), kClassic},     {"Animals", woodLook(), kAnimals},
        {"Garden", leafLook(), kGarden},        {"Ocean", seaLook(), kOcean},
        {"Space & Night", nightLook(), kNight},
    };
}

}  // namespace artgen
