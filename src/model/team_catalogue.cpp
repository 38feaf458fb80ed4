// The built-in catalogue of college names that the team picker offers, in its own order.
#include "model/team_catalogue.h"

#include <iterator>

namespace brackivo {

namespace {

const char* const kTeamNames[289] = {
    "Air Force",  "Akron",      "Al-Birm",    "Alabama",    "Alabama St", "Alcorn St",
    "American",   "Applcn St",  "Arizona",    "Arizona St", "Ark-LR",     "Arkansas",
    "Arknsas St", "Armstrong",  "Army",       "Auburn",     "Augusta",    "Austn Peay",
    "B-Cookman",  "Ball St",    "Baptist SC", "Baylor",     "Boise St",   "Boston Col",
    "Boston U",   "Bradley",    "Brig Young", "Brooklyn",   "Brown",      "Bucknell",
    "Butler",     "Bwlg Green", "C Carolina", "Ca-St Barb", "Cal-Irvine", "California",
    "Campbell",   "Canisius",   "Cent Conn",  "Cent Fl",    "Cent Mich",  "Centenary",
    "Chicago Il", "Chicago St", "Cincinnati", "Citadel",    "Clemson",    "Cleveland",
    "Colgate",    "Colorado",   "Colrdo St",  "Columbia",   "Conn U",     "Coppin St",
    "Cornell",    "Creighton",  "Dartmouth",  "Davidson",   "Dayton",     "Del St",
    "Delaware",   "DePaul",     "Detriot",    "Drake",      "Drexel",     "Duke",
    "Duquesne",   "E Carolina", "E Illinois", "E Kentucky", "E Tenn St",  "E Washngtn",
    "East Mich",  "Evansville", "Fairfield",  "FDU-T'neck", "Fl A&M",     "Florida",
    "Florida St", "Fordham",    "Fresno St",  "Fullerton",  "Furman",     "Ga Sthrn",
    "Ga Tech",    "Geo Mason",  "Geo Wash",   "Georgetown", "Georgia",    "Georgia St",
    "Gonzaga",    "Grambling",  "Green Bay",  "Hardin-Sim", "Hartford",   "Harvard",
    "Hawaii",     "Hofstra",    "Holy Cross", "Houston",    "Houston-B",  "Howard",
    "Idaho",      "Idaho St",   "Ill State",  "Illinois",   "Indiana",    "Indiana St",
    "Iona",       "Iowa",       "Iowa St",    "J Madison",  "Jacksnvll",  "Jackson St",
    "Kansas",     "Kansas St",  "Kent St",    "Kentucky",   "La Tech",    "Lafayette",
    "Lamar",      "LaSalle",    "Lehigh",     "Lng Island", "Long Beach", "Louisville",
    "Loyola Ill", "Loyola Md",  "Loyola-Cal", "LSU",        "Maine",      "Manhattan",
    "Marist",     "Marquette",  "Marshall",   "Maryland",   "Mass",       "McNeese St",
    "Md-Balt",    "Md-E Shore", "Memphis St", "Mercer",     "Miami Oh",   "Miami-Fl",
    "Mich State", "Michigan",   "Mid Tenn",   "Minnesota",  "Mis Vally",  "Miss",
    "Miss St",    "Missouri",   "Monmouth",   "Montana",    "Montana St", "Morehead",
    "Morgan St",  "Murray St",  "N Arizona",  "N Carolina", "N Illinois", "N Iowa",
    "N Texas St", "N'Eastern",  "N'Western",  "Navy",       "NC A&T",     "NC Ashvill",
    "NC Charltt", "NC State",   "NC Wilmgtn", "NE La",      "Nebraska",   "Nev-Reno",
    "New Hamp",   "New Mex St", "Niagara",    "Nicholls",   "Notre Dame", "NW La",
    "Nw Mexico",  "Nw Orleans", "Ohio St",    "Ohio U",     "Ok State",   "Oklahoma",
    "Old Domin",  "Oral Rbrts", "Oregon",     "Oregon St",  "Pacific",    "Pan Amer",
    "Penn",       "Penn St",    "Pepperdine", "Pittsburgh", "Portland",   "Prairie Vw",
    "Princeton",  "Providence", "Purdue",     "Radford",    "Rbt Morris", "Rd Island",
    "Rice",       "Richmond",   "Rider",      "Rutgers",    "S Alabama",  "S Carolina",
    "S Diego St", "S Florida",  "S Houston",  "S Illinois", "Samford",    "San Diego",
    "San Fran",   "San Jose",   "Sant Clara", "SC State",   "SE La",      "Seton Hall",
    "SF Austin",  "Siena",      "SMU",        "Southern U", "St Bonav",   "St Francis",
    "St Johns",   "St Joseph",  "St Louis",   "St Mary's",  "St Peter's", "Stanford",
    "Stetson",    "Sthrn Miss", "SW La",      "SW Ms St",   "SW Texas",   "Syracuse",
    "TCU",        "Temple",     "Tenn St",    "Tenn Tech",  "Tenn-Chatt", "Tennessee",
    "Texas",      "Texas A&M",  "Texas Tech", "Texas-SA",   "Toledo",     "Towson St",
    "Tulsa",      "Tx Sthrn",   "Tx-Arlngtn", "Tx-El Paso", "UCLA",       "UNLV",
    "US Inter",   "USC",        "Utah",       "Utah St",    "Utica",      "Va Tech",
    "Valparaiso", "Vanderbilt", "VCU",        "Vermont",    "Villanova",  "Virginia",
    "VMI",        "W Carolina", "W Illinois", "W Kentucky", "W Virginia", "Wagner",
    "Wash St",    "Washington", "Weber St",   "West Mich",  "Wichita St", "Winthrop",
    "Wisconsin",  "Wk Forest",  "Wlm & Mary", "Wyoming",    "Xavier Oh",  "Yale",
    "Youngstown",
};

}  // namespace

TeamCatalogue make_team_catalogue() {
  TeamCatalogue catalogue(1);  // index 0 is never used
  catalogue.insert(catalogue.end(), std::begin(kTeamNames), std::end(kTeamNames));
  return catalogue;
}

}  // namespace brackivo
