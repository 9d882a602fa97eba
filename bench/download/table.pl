#!/usr/bin/env perl
# The tables of the download benchmark, in markdown, from run.sh's per-run
# log (one line a run: corpus threads rep tool seconds seconds+sync
# cpu_us/photo peakMiB load1 steal% ok). Every figure is the median over the
# complete runs (peak memory: the largest); load and steal are the medians of
# the same runs. Incomplete runs are counted, not used.
#
# usage: OURS="qzalbum label..." table.pl LOG   (OURS: the rows of our builds)
use strict;
use warnings;

my %runs;    # "corpus threads tool" -> list of [fields] of complete runs
my %failed;  # "corpus threads tool" -> incomplete runs
my (@corpora, %seen_corpus, @tools, %seen_tool, %threads_of);
while (<>) {
  next if /^#/;
  my @f = split;
  next unless @f == 11;
  my ($corpus, $threads, $rep, $tool) = @f[0 .. 3];
  if ($f[10]) { push @{ $runs{"$corpus $threads $tool"} }, [ @f[4 .. 10] ] }
  else { $failed{"$corpus $threads $tool"}++; $runs{"$corpus $threads $tool"} //= [] }
  push @corpora, $corpus unless $seen_corpus{$corpus}++;
  push @tools, $tool unless $seen_tool{$tool}++;
  $threads_of{$corpus}{$threads} = 1;
}

sub median {
  my @v = sort { $a <=> $b } @_;
  return undef unless @v;
  return $v[ int((@v - 1) / 2) ];
}

sub column {    # median (or max) of field $i of the runs of a row
  my ($key, $i, $max) = @_;
  my @v = map { $_->[$i] } @{ $runs{$key} || [] };
  return undef unless @v;
  return $max ? (sort { $b <=> $a } @v)[0] : median(@v);
}

sub describe {
  my ($corpus) = @_;
  my ($n, $kib) = split /:/, $corpus;
  my $size = $kib >= 1024 && $kib % 1024 == 0 ? ($kib / 1024) . " MiB" : "$kib KiB";
  (my $count = $n) =~ s/(\d)(?=(\d{3})+$)/$1 /g;
  return "$count × $size";
}

sub ratio {
  my ($a, $b) = @_;
  return "-" unless defined $a && defined $b && $b > 0;
  return sprintf "%.2f", $a / $b;
}

my %our_build = map { $_ => 1 } split ' ', ($ENV{OURS} // 'qzalbum');
sub is_ours { my ($tool) = @_; (my $b = $tool) =~ s/-window$//; return $our_build{$b} }
my @ours  = grep { is_ours($_) } @tools;
my @peers = grep { !is_ours($_) } @tools;
my @fast  = grep { $_ eq 'wget2' || $_ eq 'curl' } @peers;
my %name  = (wget2 => 'wget2 --no-xattr', curl => 'curl -Z', aria2c => 'aria2c (no save)',
             qzalbum => 'qzalbum', 'qzalbum-window' => 'qzalbum window',
             before => 'qzalbum before', 'before-window' => 'qzalbum window before');

for my $corpus (@corpora) {
  my @threads = sort { $a <=> $b } keys %{ $threads_of{$corpus} };
  print "### ", describe($corpus), "\n\n";
  print "| threads | tool | s | s + sync | CPU µs/photo | peak MiB | load1 | steal % | runs |\n";
  print "|---|---|---|---|---|---|---|---|---|\n";
  for my $t (@threads) {
    for my $tool (@tools) {
      my $key = "$corpus $t $tool";
      next unless $runs{$key};
      my $bad = $failed{$key} // 0;
      unless (@{ $runs{$key} }) {
        printf "| %d | %s | - | - | - | - | - | - | 0 (%d failed) |\n", $t, $name{$tool} // $tool, $bad;
        next;
      }
      printf "| %d | %s | %.3f | %.3f | %.0f | %.0f | %.1f | %.1f | %d%s |\n", $t,
        $name{$tool} // $tool, column($key, 0), column($key, 1), column($key, 2),
        column($key, 3, 1), column($key, 4), column($key, 5), scalar @{ $runs{$key} },
        $bad ? " ($bad failed)" : "";
    }
  }
  print "\n";
}

# The goals: ours against the fastest durable peer (its time after sync -f),
# and from 4 threads on also against the fastest peer without sync; CPU per
# photo against that of the fastest durable peer; peak memory against
# 64 MiB + 1 MiB a thread.
print "### Goals\n\n";
print "Ratios are ours (s, which includes our own final sync) over the peer's.\n\n";
print "| corpus | threads | row | s | / best durable peer | / best plain peer | CPU / peer's | peak MiB (bound) |\n";
print "|---|---|---|---|---|---|---|---|\n";
for my $corpus (@corpora) {
  for my $t (sort { $a <=> $b } keys %{ $threads_of{$corpus} }) {
    my ($durable, $dname, $plain, $pname, $pcpu);
    for my $p (@fast) {
      my $key = "$corpus $t $p";
      next unless $runs{$key} && @{ $runs{$key} };
      my ($s, $ss) = (column($key, 0), column($key, 1));
      ($durable, $dname, $pcpu) = ($ss, $p, column($key, 2)) if !defined $durable || $ss < $durable;
      ($plain, $pname) = ($s, $p) if !defined $plain || $s < $plain;
    }
    for my $tool (@ours) {
      my $key = "$corpus $t $tool";
      next unless $runs{$key} && @{ $runs{$key} };
      my ($s, $cpu, $mem) = (column($key, 0), column($key, 2), column($key, 3, 1));
      my $bound = 64 + $t;
      printf "| %s | %d | %s | %.3f | %s (%s) | %s | %s | %.0f (%d)%s |\n", describe($corpus), $t,
        $name{$tool} // $tool, $s, ratio($s, $durable), $dname // '-',
        $t >= 4 ? ratio($s, $plain) . " (" . ($pname // '-') . ")" : "-", ratio($cpu, $pcpu), $mem,
        $bound, $mem > $bound ? " over" : "";
    }
  }
}
